#pragma once
/// `CameraState`: what a camera shows: a world pose and a vertical field of view. Virtual cameras
/// compute one each frame, and a CameraBrain mixes them into the pose the player sees.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::camera {

/// Slack when comparing sums of frame deltas with a length (seconds): a 1 s blend driven by ten
/// 0.1 s frames ends on the tenth frame although the float sum may fall just short of 1.
inline constexpr float kTimeSlack = 1e-5f;

struct CameraState {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  /// Vertical field of view in degrees.
  float fieldOfView = 60.0f;
};

/// `a` at t = 0, `b` at t = 1: positions and field of view linearly, rotations along the shorter arc.
CameraState Interpolate(const CameraState& a, const CameraState& b, float t);

/// Share of the gap to a still target left after `deltaTime` seconds with `damping` seconds of
/// damping (the time to close 99% of the gap). 0 for no damping (damping <= 0).
float DampResidual(float damping, float deltaTime);

}  // namespace engine::camera
