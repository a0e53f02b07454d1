// Which virtual camera is live: priorities, switches by swapping priorities, ties, cameras that
// leave, and a brain with no live camera.
#include <gtest/gtest.h>

#include "camera_fixture.h"

namespace engine::camera::test {
namespace {

// The cameras stand at x = 0, 10 and 20, so the shown x tells which one is live, or how far a
// blend has come: x = 5 is halfway from player to ball.
struct Priority : CameraTest {
  VirtualCamera& player = Camera("PlayerCam", 10, {0, 0, 0});
  VirtualCamera& ball = Camera("BallCam", 5, {10, 0, 0});
  VirtualCamera& goal = Camera("GoalCam", 3, {20, 0, 0});

  void SetUp() override {
    // Cuts let a switch show its full effect after one frame. Tests about blending set their own
    // default afterwards, when the player camera is already live.
    DefaultBlend(BlendStyle::Cut, 0.0f);
    h.StepFrames(1);
  }

  /// The game's switch: the wanted camera takes the live camera's priority and hands its own over.
  void SwitchTo(VirtualCamera& wanted) {
    // activeVirtualCamera() follows the priorities as they are now, while liveCamera() waits for
    // the camera phase. Taking the first lets several switches in one frame build on each other.
    VirtualCamera* live = brain.activeVirtualCamera();
    ASSERT_NE(live, nullptr);
    if (live == &wanted) return;
    std::swap(live->priority, wanted.priority);
  }
};

TEST_F(Priority, TheHighestPriorityIsShownAndSwappingPrioritiesSwitches) {
  EXPECT_EQ(brain.activeVirtualCamera(), &player);
  EXPECT_EQ(brain.liveCamera(), &player);
  ExpectNear(shownPosition(), {0, 0, 0});

  SwitchTo(ball);
  EXPECT_EQ(brain.activeVirtualCamera(), &ball) << "the switch is seen before the next camera phase";
  EXPECT_EQ(brain.liveCamera(), &player);
  h.StepFrames(1);
  EXPECT_EQ(brain.liveCamera(), &ball);
  ExpectNear(shownPosition(), {10, 0, 0});
  ExpectNear(view.transform().position(), {10, 0, 0});

  SwitchTo(goal);
  h.StepFrames(1);
  ExpectNear(shownPosition(), {20, 0, 0});
  SwitchTo(player);
  h.StepFrames(1);
  ExpectNear(shownPosition(), {0, 0, 0});
  EXPECT_EQ(player.priority, 10);
  // From 10/5/3 for player, ball and goal, the three switches give 5/10/3, then 5/3/10 and finally
  // 10/3/5.
  EXPECT_EQ(ball.priority, 3) << "priorities are only ever permuted";
  EXPECT_EQ(goal.priority, 5);
}

TEST_F(Priority, TwoSwitchesInOneFrameSeeEachOther) {
  // Had SwitchTo() gone by liveCamera(), the second call would find the player still live, return
  // early and leave the ball with priority 10.
  SwitchTo(ball);
  SwitchTo(player);  // back before any camera phase ran
  EXPECT_EQ(player.priority, 10);
  EXPECT_EQ(ball.priority, 5);
  // A blend is set so that an unwanted change of live camera would show up as blending; a cut
  // would hide it.
  DefaultBlend(BlendStyle::Linear, 1.0f);
  h.StepFrames(1);
  EXPECT_EQ(brain.liveCamera(), &player);
  EXPECT_FALSE(brain.isBlending()) << "the live camera never changed";
}

TEST_F(Priority, TiesGoToTheCameraEnabledOrPrioritizedLast) {
  ball.priority = 10;
  EXPECT_EQ(brain.activeVirtualCamera(), &ball) << "created (enabled) after the player camera";

  // Enabling counts as the latest activation, which moves the player ahead of the ball at equal
  // priority.
  player.SetEnabled(false);
  player.SetEnabled(true);
  EXPECT_EQ(brain.activeVirtualCamera(), &player);

  ball.Prioritize();
  EXPECT_EQ(brain.activeVirtualCamera(), &ball);

  player.priority = 11;
  player.priority = 10;
  EXPECT_EQ(brain.activeVirtualCamera(), &ball) << "changing a priority does not count as an activation";

  player.gameObject().SetActive(false);
  player.gameObject().SetActive(true);
  EXPECT_EQ(brain.activeVirtualCamera(), &player) << "activating the object enables the camera again";
}

TEST_F(Priority, ADisabledOrDestroyedCameraLeavesTheContest) {
  // The blend lasts 1 s and a frame 0.1 s, so each frame after the first moves the weight by 0.1.
  DefaultBlend(BlendStyle::Linear, 1.0f);
  player.gameObject().SetActive(false);
  h.StepFrames(1);
  EXPECT_EQ(brain.liveCamera(), &ball);
  ASSERT_TRUE(brain.isBlending());
  EXPECT_EQ(brain.activeBlend()->from, &player) << "blends out of the camera that left";
  ExpectNear(shownPosition(), {0, 0, 0});  // the leaving camera's last view at weight 0

  h.StepFrames(5);
  // Five frames on the weight is 0.5, halfway between the player's x = 0 and the ball's x = 10.
  ExpectNear(shownPosition(), {5, 0, 0});

  world.Destroy(ball.gameObject());  // gone at the end of the next frame
  h.StepFrames(2);
  EXPECT_EQ(brain.liveCamera(), &goal);
  ASSERT_TRUE(brain.activeBlend().has_value());
  // The first blend was not finished, so it is nested in the new one. In the frame that starts the
  // new blend its weight is 0 and the inner one stands at 0.7, which puts x at 7.
  EXPECT_EQ(brain.activeBlend()->depth, 2u);
  EXPECT_EQ(brain.activeBlend()->from, nullptr) << "this blend starts from the interrupted one";
  ExpectNear(shownPosition(), {7, 0, 0});  // the destroyed camera counts with its last state
  h.StepFrames(10);
  EXPECT_FALSE(brain.isBlending());
  ExpectNear(shownPosition(), {20, 0, 0});
}

TEST_F(Priority, WithNoLiveCameraTheWantedCameraIsShownAtOnce) {
  // A long blend, so showing the goal camera in a single frame proves that blending was skipped.
  DefaultBlend(BlendStyle::EaseInOut, 2.0f);
  for (VirtualCamera* camera : {&player, &ball, &goal}) camera->SetEnabled(false);
  h.StepFrames(3);
  EXPECT_EQ(brain.activeVirtualCamera(), nullptr);
  EXPECT_EQ(brain.liveCamera(), nullptr);
  ExpectNear(shownPosition(), {0, 0, 0});  // the last image stays

  goal.SetEnabled(true);
  EXPECT_EQ(brain.activeVirtualCamera(), &goal);
  h.StepFrames(1);
  EXPECT_EQ(brain.liveCamera(), &goal);
  EXPECT_FALSE(brain.isBlending());
  ExpectNear(shownPosition(), {20, 0, 0});

  ball.SetEnabled(true);
  h.StepFrames(1);
  EXPECT_TRUE(brain.isBlending()) << "once a camera is live, switches blend again";

  // A brain switched off and on again starts on its live camera without a blend.
  brain.SetEnabled(false);
  // The ball camera drops below the goal's 3 while the brain is off, so the goal is wanted again
  // when it comes back and the blend begun before is not resumed.
  ball.priority = 1;
  h.StepFrames(2);
  brain.SetEnabled(true);
  h.StepFrames(1);
  EXPECT_EQ(brain.liveCamera(), &goal);
  EXPECT_FALSE(brain.isBlending());
  ExpectNear(shownPosition(), {20, 0, 0});
}

TEST_F(Priority, ABrainShowsNothingUntilSomeCameraIsLive) {
  // A world of its own, as the fixture's already has three cameras.
  engine::testing::Harness empty{1, 0.1f};
  GameObject& object = empty.world().CreateObject("View");
  object.transform().SetPosition({1, 2, 3});
  CameraBrain& lonely = object.AddComponent<CameraBrain>();
  empty.StepFrames(2);
  EXPECT_FALSE(lonely.hasOutput());
  EXPECT_EQ(lonely.activeVirtualCamera(), nullptr);
  ExpectNear(object.transform().position(), {1, 2, 3});  // the view is left where it was

  GameObject& shot = empty.world().CreateObject("Shot");
  shot.transform().SetPosition({4, 5, 6});
  shot.AddComponent<VirtualCamera>();
  empty.StepFrames(1);
  EXPECT_TRUE(lonely.hasOutput());
  // The first camera has no earlier image to blend from, so the view jumps straight to it.
  EXPECT_FALSE(lonely.isBlending());
  ExpectNear(object.transform().position(), {4, 5, 6});
}

}  // namespace
}  // namespace engine::camera::test
