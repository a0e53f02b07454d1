/*
 * Limits a free ball to a box that is longer across the cage mouths. Set supplies the box and the
 * body; each FixedUpdate compares the ball with Inside and acts only when the two points differ.
 */
#include "game/scene/arena_bounds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace Korvath {

void ArenaBounds::Set(const Limits& limits, engine::physics::Rigidbody* body) {
  _limits = limits;
  _body = body;
}

glm::vec3 ArenaBounds::Inside(const glm::vec3& position) const {
  glm::vec3 p = position;
  const bool inCageMouth = std::abs(p.x) <= _limits.cageHalfWidth;
  // With halfLength 20, cageDepth 2 and cageHalfWidth 3, a ball at x = 1 may reach z = 22, while
  // one at x = 5 stops at 20.
  const float zLimit = inCageMouth ? _limits.halfLength + _limits.cageDepth : _limits.halfLength;
  if (std::abs(p.z) > _limits.halfLength && !inCageMouth) {
    // Beside a goal, behind the end wall: back in front of the wall.
    p.z = std::copysign(_limits.halfLength, p.z);
  }
  p.z = std::clamp(p.z, -zLimit, zLimit);
  p.x = std::clamp(p.x, -_limits.halfWidth, _limits.halfWidth);
  return p;
}

void ArenaBounds::FixedUpdate() {
  if (!_body || _body->isKinematic()) return;  // held (or not built): the holder carries it
  const glm::vec3 at = transform().position();
  const glm::vec3 inside = Inside(at);
  if (inside == at) return;
  glm::vec3 velocity = _body->velocity();
  // The correction points inward, so a negative product means speed toward the wall; speed back
  // into the pitch is kept.
  if ((inside.x - at.x) * velocity.x < 0.0f) velocity.x = 0.0f;
  if ((inside.z - at.z) * velocity.z < 0.0f) velocity.z = 0.0f;
  transform().SetPosition(inside);
  _body->SetVelocity(velocity);
}

}  // namespace Korvath
