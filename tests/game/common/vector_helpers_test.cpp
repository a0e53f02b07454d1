/*
 * Pins the KvoHelper functions that convert between 3D space and the ground plane, where the
 * second 2D component is z, and that test whether a length exceeds a distance.
 */
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/common/kvo_helper.h"

namespace Korvath::test {
namespace {

TEST(KvoHelperVectors, GroundPlaneConversions) {
  EXPECT_EQ(KvoHelper::WithoutY({1, 2, 3}), glm::vec3(1, 0, 3));
  EXPECT_EQ(KvoHelper::WithoutY({-4, -5, 0.5f}), glm::vec3(-4, 0, 0.5f));
  EXPECT_EQ(KvoHelper::ToXZ(glm::vec3(1, 2, 3)), glm::vec2(1, 3));
  EXPECT_EQ(KvoHelper::ToXZ(glm::vec2(7, -8)), glm::vec3(7, 0, -8));
  EXPECT_EQ(KvoHelper::ToXZ(glm::vec2(7, -8), 2.5f), glm::vec3(7, 2.5f, -8));
  // Down to the plane and back up drops the height.
  EXPECT_EQ(KvoHelper::ToXZ(KvoHelper::ToXZ(glm::vec3(1, 2, 3))), glm::vec3(1, 0, 3));
}

TEST(KvoHelperVectors, MagnitudeSupToIsStrict) {
  struct Case {
    glm::vec3 v;
    float distance;
    bool expected;
  };
  // The boundary rows use whole-number lengths: 9 + 16 = 25 for distance 5 and 1 + 4 + 4 = 9 for
  // distance 3, so equality is tested without rounding noise.
  const Case cases[] = {
      {{3, 0, 4}, 5.0f, false},     // exactly the distance
      {{3, 0, 4.01f}, 5.0f, true},  // just beyond
      {{3, 0, 3.99f}, 5.0f, false}, {{0, 0, 0}, 0.0f, false},
      {{0, 0, 0.001f}, 0.0f, true}, {{1, 2, 2}, 3.0f, false},  // the 3D length counts y too
      {{1, 2.01f, 2}, 3.0f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KvoHelper::MagnitudeSupTo(c.v, c.distance), c.expected)
        << "(" << c.v.x << ", " << c.v.y << ", " << c.v.z << ") vs " << c.distance;
    // Flattening loses y, so the 2D overload must agree only for rows that have no height.
    if (c.v.y == 0.0f) {
      EXPECT_EQ(KvoHelper::MagnitudeSupTo(KvoHelper::ToXZ(c.v), c.distance), c.expected)
          << "plane (" << c.v.x << ", " << c.v.z << ") vs " << c.distance;
    }
  }
}

}  // namespace
}  // namespace Korvath::test
