#pragma once
/// Tween shortcuts on a Transform. Each starts a tween in the World of the transform's
/// object, targeted at that GameObject (so `TweenManager::Kill(object)` or
/// `Kill(transform)` stops it, and destroying the object kills it before any write).
/// Durations are seconds (finite, >= 0); values must be finite; bad arguments throw
/// ArgumentOutOfRange naming the argument. Angles are degrees.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/tween.h"

namespace engine {
class Transform;
}

namespace engine::tween {

/// How an Euler-angle rotation tween turns.
enum class RotateMode : std::uint8_t {
  Fast,           ///< the short way round (at most 180 degrees per axis)
  FastBeyond360,  ///< through the given angles as numbers (0 to 720 spins twice)
};

/// World position to `to`.
Tween DoMove(Transform& transform, const glm::vec3& to, float duration);
/// Local position to `to`.
Tween DoLocalMove(Transform& transform, const glm::vec3& to, float duration);
/// One axis of the world position; the other two are left as they are each frame.
Tween DoMoveX(Transform& transform, float to, float duration);
Tween DoMoveY(Transform& transform, float to, float duration);
Tween DoMoveZ(Transform& transform, float to, float duration);

/// World rotation to Euler angles `degrees`.
Tween DoRotate(Transform& transform, const glm::vec3& degrees, float duration, RotateMode mode = RotateMode::Fast);
/// World rotation to `rotation`, along the shortest arc.
Tween DoRotate(Transform& transform, const glm::quat& rotation, float duration);
Tween DoLocalRotate(Transform& transform, const glm::vec3& degrees, float duration, RotateMode mode = RotateMode::Fast);
Tween DoLocalRotate(Transform& transform, const glm::quat& rotation, float duration);

/// Local scale to `to` (per axis or uniform).
Tween DoScale(Transform& transform, const glm::vec3& to, float duration);
Tween DoScale(Transform& transform, float to, float duration);

/// World position to `endPosition` in `numJumps` (>= 1) parabolic hops that rise
/// `jumpPower` above the straight line between start and end.
Tween DoJump(Transform& transform, const glm::vec3& endPosition, float jumpPower, int numJumps, float duration);

/// Punches: shake around the current value towards `punch` and back, swinging
/// max(2, vibrato * duration) times with decaying strength; the swings away from `punch`
/// are scaled by `elasticity` (0..1). Ends exactly where it started. Default ease Linear.
/// `vibrato` >= 0 swings per second.
Tween DoPunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);
/// On the local position.
Tween DoPunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
/// On the local Euler angles.
Tween DoPunchRotation(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);

}  // namespace engine::tween
