#pragma once
// Shared set-up for the tween tests: a harness with 0.1 s frames (easy frame counting), one
// object to tween and its tween system.

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/core/world.h"
#include "engine/testing/harness.h"
#include "engine/tween/tween_manager.h"

namespace engine::tween::test {

struct TweenTest : ::testing::Test {
  engine::testing::Harness h{1, 0.1f};
  World& world = h.world();
  TweenManager& tweens = world.Get<TweenManager>();
  GameObject& object = world.CreateObject("Mover");
  Transform& transform = object.transform();
};

inline void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace engine::tween::test
