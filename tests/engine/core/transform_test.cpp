/*
 * Checks the conversions between local and world space under a moved, turned and scaled parent,
 * then Euler conversion and LookAt.
 */
#include <gtest/gtest.h>

#include "engine/testing/expect.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/testing/harness.h"

namespace engine::test {
namespace {

using engine::testing::ExpectNear;

TEST(Transform, ChildPoseFollowsParentRotationAndScale) {
  testing::Harness h;
  GameObject& parent = h.world().CreateObject("P");
  parent.transform().SetPosition({1, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& child = h.world().CreateObject("C", &parent);
  child.transform().SetLocalPosition({0, 0, 1});
  // Yaw 90 turns +Z into +X; scale 2 doubles the offset.
  ExpectNear(child.transform().position(), {3, 0, 0});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  ExpectNear(child.transform().InverseTransformPoint({3, 0, 0}), {0, 0, 0});
  ExpectNear(parent.transform().TransformPoint({0, 0, 1}), {3, 0, 0});
  // Setting a world position solves for the local one: (1,4,0) less the parent's (1,0,0) is
  // (0,4,0), the yaw leaves Y alone, and dividing by scale 2 gives (0,2,0).
  child.transform().SetPosition({1, 4, 0});
  ExpectNear(child.transform().localPosition(), {0, 2, 0});
}

TEST(Transform, EulerRoundTripAndLookAt) {
  const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-45, 170, 5}, {0, -90, 0}};
  for (const glm::vec3& e : cases) {
    const glm::quat q = Transform::EulerToQuat(e);
    const glm::quat back = Transform::EulerToQuat(Transform::QuatToEuler(q));
    // Compares rotations, not angles, since different Euler triples can describe the same turn. A
    // quaternion and its negation are also the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
  testing::Harness h;
  GameObject& o = h.world().CreateObject("O");
  o.transform().LookAt({0, 0, -5});
  ExpectNear(o.transform().forward(), {0, 0, -1});
}

}  // namespace
}  // namespace engine::test
