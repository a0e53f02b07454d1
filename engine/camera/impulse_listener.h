#pragma once
/// `ImpulseListener`: placed on a CameraBrain's object, adds the World's live camera impulses to
/// the pose the brain shows (only while the listener is enabled). The displacement is sampled at
/// the brain's unshaken position; a listener may also tilt the view with the shake.

#include "engine/camera/camera_state.h"
#include "engine/core/component.h"

namespace engine::camera {

class ImpulseField;

class ImpulseListener final : public Component {
 public:
  /// Multiplies the displacement (0 mutes the shake).
  float gain = 1.0f;
  /// Degrees the view pitches and yaws per metre of displacement across it (0: position only).
  float rotationGain = 0.0f;

  /// Adds the shake of `impulses` to `state`; leaves it untouched when nothing shakes.
  void Apply(const ImpulseField& impulses, CameraState& state) const;
};

}  // namespace engine::camera
