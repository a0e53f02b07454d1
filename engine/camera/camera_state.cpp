/*
 * Arithmetic on camera states, without stored state: one function mixes two poses by a share, the
 * other turns a damping time and a frame length into the part of a gap that remains.
 */
#include "engine/camera/camera_state.h"

#include <cmath>

namespace engine::camera {

namespace {
/// ln(0.01): after `damping` seconds, 1% of the gap is left.
constexpr float kLogResidualAtDampingTime = -4.60517019f;
}  // namespace

CameraState Interpolate(const CameraState& a, const CameraState& b, float t) {
  CameraState mixed;
  mixed.position = a.position + (b.position - a.position) * t;
  mixed.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
  mixed.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
  return mixed;
}

float DampResidual(float damping, float deltaTime) {
  if (!(damping > 0.0f)) return 0.0f;
  if (!(deltaTime > 0.0f)) return 1.0f;
  // The exponential makes damping independent of frame rate: with damping 0.5, two steps of 0.25
  // leave 0.1 each, 0.01 together, exactly what one step of 0.5 leaves.
  return std::exp(kLogResidualAtDampingTime * deltaTime / damping);
}

}  // namespace engine::camera
