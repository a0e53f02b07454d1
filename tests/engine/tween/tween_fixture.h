#pragma once
// Shared set-up for the tween tests: a harness with 0.1 s frames (easy frame counting), one
// object to tween and its tween system.

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/core/world.h"
#include "engine/testing/expect.h"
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

using engine::testing::ExpectNear;
}  // namespace engine::tween::test
