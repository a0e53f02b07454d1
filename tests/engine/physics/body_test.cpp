#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

namespace engine::physics::test {
namespace {

TEST(Body, FallingBallLandsOnTheGroundAndRests) {
  testing::Harness h;
  MakeGround(h.world());
  GameObject& ball = MakeBall(h.world(), "Ball", glm::vec3(0, 5, 0));
  Rigidbody& body = *ball.GetComponent<Rigidbody>();

  h.StepSeconds(0.5f);
  const float fallen = 5.0f - ball.transform().position().y;
  // Free fall: about g t² / 2 after half a second.
  EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_LT(body.velocity().y, -4.0f);

  h.StepSeconds(3.0f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ball.transform().position().x, 0.0f, 1e-3f);
  EXPECT_LT(glm::length(body.velocity()), 0.05f);
  EXPECT_EQ(h.world().errors().count(), 0u);
}

}  // namespace
}  // namespace engine::physics::test
