#include "engine/camera/impulse_listener.h"

#include "engine/camera/impulse.h"
#include "engine/core/transform.h"

namespace engine::camera {

void ImpulseListener::Apply(const ImpulseField& impulses, CameraState& state) const {
  if (impulses.activeCount() == 0) return;
  const glm::vec3 displacement = impulses.Displacement(state.position) * gain;
  state.position += displacement;
  if (rotationGain != 0.0f) {
    // Across the view: right moves the aim right (yaw), up moves it up (negative pitch).
    const glm::vec3 local = glm::inverse(state.rotation) * displacement;
    const glm::vec3 tilt(-local.y * rotationGain, local.x * rotationGain, 0.0f);
    state.rotation = glm::normalize(state.rotation * Transform::EulerToQuat(tilt));
  }
}

}  // namespace engine::camera
