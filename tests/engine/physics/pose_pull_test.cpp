/*
 * Steps a falling, spinning ball and checks after each step that its trigger child has the
 * matching world position and a new pose version.
 */
#include <gtest/gtest.h>

#include "engine/testing/expect.h"
#include "physics_fixture.h"

namespace engine::physics::test {
namespace {

// A child's cached world pose follows a body that physics moves, read every step.
TEST(PosePull, ChildrenOfAMovedBodyReadTheBodysNewPose) {
  testing::Harness h(1, 0.02f);
  GameObject& ball = MakeBall(h.world(), "Ball", glm::vec3(0, 5, 0));
  // The spin turns the child's offset, so a child that followed only the ball's translation would
  // fail the position check.
  ball.GetComponent<Rigidbody>()->SetAngularVelocity(glm::vec3(0, 2, 0));
  GameObject& zone = h.world().CreateObject("Zone", &ball);
  zone.transform().SetLocalPosition({0, 0, 1});
  zone.AddComponent<SphereCollider>(0.25f).SetTrigger(true);
  for (int step = 0; step < 20; ++step) {
    const std::uint32_t before = zone.transform().poseVersion();
    h.StepFrames(1);
    const Transform& body = ball.transform();
    testing::ExpectNear(zone.transform().position(), body.position() + body.rotation() * glm::vec3(0, 0, 1), 1e-5f);
    EXPECT_NE(zone.transform().poseVersion(), before) << "step " << step;
  }
  // Shows that the ball really fell, by more than half a metre, so the comparisons above were not
  // made on a body at rest.
  EXPECT_LT(ball.transform().position().y, 4.5f);
}

}  // namespace
}  // namespace engine::physics::test
