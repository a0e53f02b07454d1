// SlowMotionManager: a wanted time scale for a span of real time, stopped early on demand,
// always under the engine's pause holds.

#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "game/player/slow_motion_manager.h"

namespace Korvath {
namespace {

constexpr float kFrame = 0.1f;

struct SlowMotionTest : ::testing::Test {
  engine::testing::Harness h{1, kFrame};
  engine::World& world = h.world();
  engine::Time& time = world.time();
  SlowMotionManager& slow = world.CreateObject("SlowMotion").AddComponent<SlowMotionManager>();
};

TEST_F(SlowMotionTest, AppliesFromTheNextFrameForItsRealTimeSpan) {
  slow.SlowMotion(0.5f, 3.0f);
  EXPECT_EQ(time.wantedTimeScale(), 1.0f);
  h.StepFrames(1);
  EXPECT_EQ(time.wantedTimeScale(), 0.5f);
  const double started = time.realtimeSinceStartup();
  // The span is real time: 3 s take 30 frames of 0.1 s, though only 1.5 s of game time pass.
  EXPECT_TRUE(h.StepUntil([&] { return time.wantedTimeScale() == 1.0f; }, 100));
  EXPECT_NEAR(time.realtimeSinceStartup() - started, 3.0, kFrame + 1e-6);
  EXPECT_EQ(SlowMotionManager::Instance(world), &slow);
}

TEST_F(SlowMotionTest, ANewSlowMotionEndsThePreviousAtOnceAndAppliesFromTheNextFrame) {
  slow.SlowMotion(0.5f, 3.0f);
  h.StepSeconds(1.0f);
  ASSERT_EQ(time.wantedTimeScale(), 0.5f);
  slow.SlowMotion(0.1f, 50.0f);
  EXPECT_EQ(time.wantedTimeScale(), 1.0f);  // for the rest of this frame
  h.StepFrames(1);
  EXPECT_EQ(time.wantedTimeScale(), 0.1f);
  h.StepSeconds(5.0f);  // the first span's end (2 s later) does not reset the second
  EXPECT_EQ(time.wantedTimeScale(), 0.1f);
}

TEST_F(SlowMotionTest, StopWritesOneOnlyOnceASlowMotionHasStarted) {
  time.SetTimeScale(0.7f);
  slow.StopSlowMotion();  // never started: the scale is untouched
  EXPECT_EQ(time.wantedTimeScale(), 0.7f);
  EXPECT_FALSE(slow.HasRoutine());

  slow.SlowMotion(0.25f, 0.5f);
  h.StepFrames(2);
  slow.StopSlowMotion();
  EXPECT_EQ(time.wantedTimeScale(), 1.0f);
  h.StepFrames(10);
  EXPECT_EQ(time.wantedTimeScale(), 1.0f);  // the stopped routine no longer acts

  time.SetTimeScale(0.3f);  // someone else's write after the slow motion ended on its own
  slow.StopSlowMotion();
  EXPECT_EQ(time.wantedTimeScale(), 1.0f);
}

TEST_F(SlowMotionTest, NeverUnfreezesAPausedGame) {
  const int advert = 0;
  time.AddPauseHold(&advert);
  slow.SlowMotion(0.5f, 1.0f);
  h.StepFrames(2);
  EXPECT_EQ(time.timeScale(), 0.0f);
  EXPECT_EQ(time.wantedTimeScale(), 0.5f);
  slow.StopSlowMotion();
  EXPECT_EQ(time.timeScale(), 0.0f);
  time.RemovePauseHold(&advert);
  EXPECT_EQ(time.timeScale(), 1.0f);
}

TEST_F(SlowMotionTest, ASecondManagerRemovesItsOwnObject) {
  engine::GameObject& second = world.CreateObject("Second");
  second.AddComponent<SlowMotionManager>();
  engine::Ref<engine::GameObject> secondRef(second);
  h.StepFrames(1);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(SlowMotionManager::Instance(world), &slow);
}

}  // namespace
}  // namespace Korvath
