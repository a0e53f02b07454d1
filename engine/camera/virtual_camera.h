#pragma once
/// `VirtualCamera`: one way of framing the scene (a shot). Each frame, in the World's camera
/// phase, every enabled virtual camera on an active object computes its state: its position from
/// its follow target (or its own transform), its rotation toward its look-at target (or its own
/// transform's rotation), and its field of view; the state is also written to its transform.
/// A CameraBrain shows the enabled camera with the highest priority. The camera's name is its
/// object's name (blend entries use it).
///
/// Time: everything here runs in unscaled seconds, so slow motion and pauses leave the framing's
/// speed alone.

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/camera/camera_state.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine::camera {

class CameraSystem;

class VirtualCamera final : public Component {
 public:
  /// Higher wins. Among equal priorities the camera enabled (or prioritized) last wins.
  int priority = 10;

  /// The camera sits at the follow target's world position plus `followOffset` (world axes).
  /// Without one it stays where its transform is.
  Ref<GameObject> follow;
  glm::vec3 followOffset{0.0f};
  /// Seconds to close 99% of the gap to a still follow target; 0 keeps it exactly in place.
  float followDamping = 0.0f;

  /// The camera turns its forward axis toward the look-at target's world position plus
  /// `lookAtOffset` (world axes). Without one it keeps its transform's rotation.
  Ref<GameObject> lookAt;
  glm::vec3 lookAtOffset{0.0f};
  /// Seconds to close 99% of the turn toward a still look-at point; 0 aims exactly.
  float lookAtDamping = 0.0f;

  /// Vertical field of view in degrees, in (0, 180).
  float fieldOfView = 60.0f;

  /// The state of the latest camera phase (or the transform's pose before the first one).
  CameraState state() const;
  /// True once the camera has been updated since it was last enabled.
  bool hasState() const { return _hasState; }
  /// Makes this camera win ties with other cameras of its priority, as if just enabled.
  void Prioritize();
  /// Drops the damping history: the next update places the camera exactly on its targets.
  void SnapToTargets() { _hasState = false; }
  /// Order of the latest enable or Prioritize among the World's cameras (higher is later).
  std::uint64_t activationOrder() const { return _activationOrder; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CameraSystem;
  /// Moves the camera by `deltaTime` unscaled seconds toward its targets.
  void UpdateState(float deltaTime);

  CameraSystem* _system = nullptr;
  CameraState _state;
  std::uint64_t _activationOrder = 0;
  bool _hasState = false;
};

}  // namespace engine::camera
