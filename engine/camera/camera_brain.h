#pragma once
/// `CameraBrain`: sits on the object that renders (usually next to a render::Camera) and shows the
/// live virtual camera: the enabled one with the highest priority, ties going to the camera
/// enabled (or prioritized) last. Every camera phase, in unscaled time:
/// 1. running blends age by the unscaled delta, so a blend keeps its real-time length under any
///    time scale (0.1 or 0 included);
/// 2. when the live camera changes, the brain blends from what it was showing to the new camera
///    with `blends.Find(old name, new name)`. When no camera was live before (none enabled, or
///    the brain itself was just enabled), the new one is shown at once. Switching back to the
///    camera a blend started from, halfway through that blend, takes only the share of the new
///    blend's time that the first blend had run;
/// 3. the shown state, plus the shake of an enabled ImpulseListener on this object, becomes the
///    output; it is written to this object's transform and to the field of view of a
///    render::Camera on this object.
/// When no camera is enabled the output keeps the last image shown.

#include <optional>
#include <string>

#include "engine/camera/blend_stack.h"
#include "engine/camera/camera_blends.h"
#include "engine/camera/camera_state.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine::camera {

class CameraSystem;
class VirtualCamera;

/// A blend in progress, as reported by CameraBrain::activeBlend().
struct BlendInfo {
  /// The camera blended from; null when the blend started from an interrupted blend or from a
  /// camera that no longer exists.
  VirtualCamera* from = nullptr;
  /// The camera blended to (the live camera), or null when it has been destroyed meanwhile.
  VirtualCamera* to = nullptr;
  BlendDefinition blend;
  /// Unscaled seconds since the blend began.
  float elapsed = 0.0f;
  /// Share of `to` in the shown state, in [0, 1].
  float weight = 0.0f;
  /// Blends running, this one included (more than 1 when it interrupted another).
  std::size_t depth = 1;
};

class CameraBrain final : public Component {
 public:
  /// Blend styles and lengths by camera pair (designer data, see CameraBlends::FromData).
  CameraBlends blends;

  /// The camera that is live now: the highest-priority enabled camera, including priority
  /// changes made since the last camera phase (so two switches in one frame see each other).
  VirtualCamera* activeVirtualCamera() const;
  /// The camera that was live at the last camera phase (what is being shown or blended to).
  VirtualCamera* liveCamera() const { return _live.Get(); }
  /// The blend running at the last camera phase, if any.
  std::optional<BlendInfo> activeBlend() const;
  bool isBlending() const { return _stack.blending(); }

  /// What the player sees: pose and field of view at the last camera phase, shake included.
  const CameraState& output() const { return _output; }
  /// The same without the shake.
  const CameraState& unshakenOutput() const { return _unshaken; }
  /// False until some camera has been live.
  bool hasOutput() const { return _hasOutput; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CameraSystem;
  void UpdateBrain(float deltaTime);
  void SwitchTo(VirtualCamera& wanted);
  void WriteOutput();

  CameraSystem* _system = nullptr;
  BlendStack _stack;
  Ref<VirtualCamera> _live;
  std::string _liveName;  // kept for blend lookups after the live camera is destroyed
  bool _hasLive = false;
  bool _hasOutput = false;
  CameraState _unshaken;
  CameraState _output;
};

}  // namespace engine::camera
