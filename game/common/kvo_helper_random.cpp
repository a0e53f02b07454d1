/*
 * Picks random points between two radii by pushing a point of the unit circle or sphere outward
 * along its own direction.
 */
#include "engine/core/random.h"
#include "game/common/kvo_helper.h"

namespace Korvath {

namespace {
template <class V>
V Normalised(const V& v) {
  const float lengthSquared = glm::dot(v, v);
  // A zero vector stays zero instead of being divided by zero.
  return lengthSquared > 0.0f ? v / std::sqrt(lengthSquared) : V(0.0f);
}
}  // namespace

glm::vec2 KvoHelper::GetPointOnRing(engine::Random& random, float minRadius, float maxRadius) {
  const glm::vec2 p = random.InsideUnitCircle();
  // With radii 2 and 6, a drawn point at length 0.5 lands at 2 + 0.5 * 4 = 4.
  return Normalised(p) * minRadius + p * (maxRadius - minRadius);
}

glm::vec3 KvoHelper::GetPointOnSphere(engine::Random& random, float minRadius, float maxRadius) {
  const glm::vec3 p = random.InsideUnitSphere();
  return Normalised(p) * minRadius + p * (maxRadius - minRadius);
}

}  // namespace Korvath
