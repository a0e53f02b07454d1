#pragma once
/// `BlendStack`: what a CameraBrain is showing: one camera, or a blend toward a camera from what
/// was shown before. A blend interrupted by a new switch keeps running underneath the new one
/// (the new blend starts from the old blend's moving mix), up to kMaxLayers deep; past that the
/// oldest blend is frozen into a still pose. Fixed storage: switching and blending never allocate.

#include <array>
#include <cstddef>

#include "engine/camera/camera_blends.h"
#include "engine/camera/camera_state.h"
#include "engine/core/ref.h"

namespace engine::camera {

class VirtualCamera;

class BlendStack {
 public:
  static constexpr std::size_t kMaxLayers = 4;

  /// Shows `camera` alone from now on.
  void CutTo(VirtualCamera& camera);
  /// Starts blending from what is shown now toward `to` with `blend` (a cut when blend.IsCut()).
  /// `outgoing` is the camera that was live until now.
  void BlendTo(VirtualCamera& to, BlendDefinition blend, const VirtualCamera* outgoing);
  /// Ages every blend by `deltaTime` unscaled seconds; a finished blend leaves its camera alone.
  void Advance(float deltaTime);
  /// The mixed state now. Cameras that are gone or disabled count with their last state.
  CameraState Evaluate();

  bool blending() const { return _count > 0; }
  /// Blends running (the newest is on top).
  std::size_t depth() const { return _count; }
  /// The newest blend (only while blending).
  const BlendDefinition& topBlend() const { return _layers[_count - 1].blend; }
  float topElapsed() const { return _layers[_count - 1].elapsed; }
  VirtualCamera* topTarget() const { return _layers[_count - 1].to.camera.Get(); }
  /// The camera the newest blend started from, or null when it started from an earlier blend or
  /// from a camera that no longer exists.
  VirtualCamera* topSource() const { return _count == 1 ? _base.camera.Get() : nullptr; }

 private:
  /// A camera with its last known state, kept for when the camera goes away.
  struct Source {
    Ref<VirtualCamera> camera;
    CameraState state;
    const CameraState& Read();
  };
  struct Layer {
    Source to;
    BlendDefinition blend;
    float elapsed = 0.0f;
  };
  static Source SourceOf(VirtualCamera& camera);
  /// Drops layers [0, count) after making layer count - 1's camera the base.
  void CollapseThrough(std::size_t count);

  Source _base;
  std::array<Layer, kMaxLayers> _layers{};
  std::size_t _count = 0;
};

}  // namespace engine::camera
