#pragma once
/// GoogleTest assertions shared by the tests (include from test files only).

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

namespace engine::testing {

/// Each component of `actual` within `tolerance` of `expected`.
inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace engine::testing
