// Follow and look-at targets: offsets, damping in unscaled time, and targets that move, vanish
// or sit on the camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "camera_fixture.h"

namespace engine::camera::test {
namespace {

// A player at the origin and a single virtual camera, which is therefore the live one. Tests read
// the camera's own state, and the first also checks what the brain shows.
struct Follow : CameraTest {
  GameObject& player = world.CreateObject("Player");
  VirtualCamera& shot = Camera("PlayerCam", 10);

  glm::vec3 forward() const { return shot.state().rotation * glm::vec3(0, 0, 1); }
  static float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
    // return NaN.
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
  }
};

TEST_F(Follow, WithoutDampingTheCameraSitsOnItsOffsetAndAimsAtItsPoint) {
  player.transform().SetPosition({5, 0, 5});
  shot.follow = player;
  shot.followOffset = {0, 5, -10};
  shot.lookAt = player;
  shot.lookAtOffset = {0, 1, 0};
  h.StepFrames(1);
  // The player's {5, 0, 5} plus the offset {0, 5, -10}. The aim point is {5, 1, 5}, so the view
  // direction is {0, -4, 10} before it is normalized.
  ExpectNear(shot.state().position, {5, 5, -5});
  ExpectNear(forward(), glm::normalize(glm::vec3(0, -4, 10)));
  ExpectNear(shot.transform().position(), {5, 5, -5});  // the camera's object is moved too
  ExpectNear(brain.output().position, {5, 5, -5});

  player.transform().SetPosition({-3, 0, 2});
  h.StepFrames(1);
  ExpectNear(shot.state().position, {-3, 5, -8});
  ExpectNear(forward(), glm::normalize(glm::vec3(0, -4, 10)));
}

struct DampingCase {
  float frameDelta;
  // Seconds until 1% of the gap is left, in real time; the time scale must not matter, even at 0.
  float damping;
  float timeScale;
};

TEST_F(Follow, DampingClosesNinetyNinePercentOfTheGapInItsTimeAtAnyFrameRateOrTimeScale) {
  const std::vector<DampingCase> cases = {
      {0.1f, 0.5f, 1.0f}, {0.02f, 0.5f, 1.0f}, {0.1f, 2.0f, 1.0f}, {0.05f, 1.0f, 0.1f}, {0.1f, 1.0f, 0.0f}};
  for (const DampingCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "frames of " << c.frameDelta << " s, damping " << c.damping
                                      << " s, time scale " << c.timeScale);
    h.SetFrameDelta(c.frameDelta);
    world.time().SetTimeScale(c.timeScale);
    player.transform().SetPosition({0, 0, 0});
    shot.follow = player;
    shot.followOffset = {0, 2, 0};
    shot.followDamping = c.damping;
    // Makes the next frame jump to the target. Without it the camera would still be closing the
    // gap from the previous case's position.
    shot.SnapToTargets();
    h.StepFrames(1);
    ExpectNear(shot.state().position, {0, 2, 0});  // a fresh start snaps onto the target

    player.transform().SetPosition({10, 0, 0});
    // As many frames as make up the damping time, such as 0.5 / 0.02 = 25. Rounded because the
    // float division may land just below a whole number.
    h.StepFrames(static_cast<int>(std::lround(c.damping / c.frameDelta)));
    // One percent of the 10-unit gap is 0.1.
    EXPECT_NEAR(10.0f - shot.state().position.x, 0.1f, 2e-3f);
    EXPECT_NEAR(shot.state().position.y, 2.0f, 1e-5f) << "an axis without a gap stays put";
  }
}

TEST_F(Follow, LookAtDampingTurnsTheSameWay) {
  GameObject& ball = world.CreateObject("Ball");
  ball.transform().SetPosition({0, 0, 10});
  shot.lookAt = ball;
  shot.lookAtDamping = 0.5f;
  h.StepFrames(1);
  ExpectNear(forward(), {0, 0, 1});

  ball.transform().SetPosition({10, 0, 0});  // a quarter turn away
  h.StepFrames(1);
  // One 0.1 s frame is a fifth of the damping time, so 0.01^0.2, about 0.40 of the 1.57 rad,
  // remains: roughly 0.63.
  const float afterOneFrame = AngleBetween(forward(), {1, 0, 0});
  EXPECT_GT(afterOneFrame, 0.5f) << "a damped camera does not turn at once";
  // Five frames in total make the full 0.5 s, leaving 1% of the quarter turn.
  h.StepFrames(4);
  EXPECT_NEAR(AngleBetween(forward(), {1, 0, 0}), 0.01f * 1.5707963f, 1e-3f);
}

TEST_F(Follow, AReEnabledCameraStartsOnItsTargetsWithoutDamping) {
  shot.follow = player;
  // With 5 s of damping, one frame would cover less than a tenth of the 30 units, so arriving at
  // once shows that damping was skipped.
  shot.followDamping = 5.0f;
  h.StepFrames(1);
  shot.SetEnabled(false);
  player.transform().SetPosition({30, 0, 0});
  h.StepFrames(3);
  ExpectNear(shot.state().position, {0, 0, 0});  // a disabled camera is not updated
  shot.SetEnabled(true);
  h.StepFrames(1);
  ExpectNear(shot.state().position, {30, 0, 0});
}

TEST_F(Follow, LostTargetsAndALookAtPointOnTheCameraHoldTheLastFraming) {
  player.transform().SetPosition({4, 0, 4});
  shot.follow = player;
  shot.followOffset = {0, 0, -4};
  shot.lookAt = player;
  h.StepFrames(1);
  ExpectNear(forward(), {0, 0, 1});

  shot.followOffset = {0, 0, 0};  // the camera now sits on its look-at point
  h.StepFrames(1);
  ExpectNear(shot.state().position, {4, 0, 4});
  ExpectNear(forward(), {0, 0, 1});  // no direction to aim along: the last aim holds

  // Moves the camera off its aim point again, to {4, 0, 0}, so that the framing held after the
  // player is destroyed is a known one.
  shot.followOffset = {0, 0, -4};
  h.StepFrames(1);
  world.Destroy(player);
  h.StepFrames(3);
  // The reference turns false once its object is destroyed. The camera then keeps its last
  // position and aim, and the world records no error.
  EXPECT_FALSE(shot.follow);
  ExpectNear(shot.state().position, {4, 0, 0});
  ExpectNear(forward(), {0, 0, 1});
  EXPECT_EQ(world.errors().count(), 0u);
}

}  // namespace
}  // namespace engine::camera::test
