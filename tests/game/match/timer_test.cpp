// KxTimer: a count-down in scaled time with its idle, counting and expired states.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/testing/harness.h"
#include "game/match/kx_timer.h"

namespace Korvath {
namespace {

constexpr float kFrame = 0.1f;

struct TimerTest : ::testing::Test {
  engine::testing::Harness h{1, kFrame};
  MatchTimer& timer = h.world().CreateObject("Clock").AddComponent<MatchTimer>();
  std::vector<float> left;  // the time left of every TimerUpdated
  std::vector<float> durations;

  TimerTest() {
    timer.TimerUpdated.Add(&left, [this](float timer_, float duration) {
      left.push_back(timer_);
      durations.push_back(duration);
    });
    h.StepFrames(1);  // a first frame, so that deltaTime is the frame length
  }
};

TEST_F(TimerTest, StartRunsItsFirstStepInsideTheCallAndOneStepPerFrame) {
  timer.StartTimer(10.0f);
  ASSERT_EQ(left.size(), 2u);  // the write of 10, then the first step
  EXPECT_FLOAT_EQ(left[0], 10.0f);
  EXPECT_FLOAT_EQ(left[1], 10.0f - kFrame);
  timer.StartTimer();  // already counting: no second routine
  h.StepFrames(3);
  EXPECT_EQ(left.size(), 5u);
  EXPECT_NEAR(timer.DurationLeft(), 10.0f - 4 * kFrame, 1e-4f);
  EXPECT_FLOAT_EQ(durations.back(), 10.0f);
}

TEST_F(TimerTest, PauseKeepsTheTimeLeftAndStartContinuesFromIt) {
  timer.StartTimer(5.0f);
  h.StepFrames(4);
  timer.PauseTimer();
  const float kept = timer.DurationLeft();
  const std::size_t events = left.size();
  h.StepFrames(10);
  EXPECT_FLOAT_EQ(timer.DurationLeft(), kept);
  EXPECT_EQ(left.size(), events);
  timer.PauseTimer();  // nothing held: nothing happens
  timer.StartTimer();
  EXPECT_NEAR(timer.DurationLeft(), kept - kFrame, 1e-5f);
}

TEST_F(TimerTest, ReachesExactlyZeroOnceAndStaysExpiredUntilPaused) {
  timer.StartTimer(0.25f);  // 0.15 after the first step
  h.StepFrames(5);
  EXPECT_EQ(timer.DurationLeft(), 0.0f);
  ASSERT_GE(left.size(), 2u);
  EXPECT_EQ(left.back(), 0.0f);
  EXPECT_EQ(std::count(left.begin(), left.end(), 0.0f), 1);
  EXPECT_TRUE(timer.HasRoutine());

  timer.SetTimer(3.0f);
  timer.StartTimer();  // expired: the handle is still held, so nothing starts
  h.StepFrames(3);
  EXPECT_FLOAT_EQ(timer.DurationLeft(), 3.0f);

  timer.PauseTimer();
  timer.StartTimer();
  h.StepFrames(1);
  EXPECT_NEAR(timer.DurationLeft(), 3.0f - 2 * kFrame, 1e-5f);
}

TEST_F(TimerTest, SetTimerOnARunningClockRestartsTheCountWithoutStoppingIt) {
  timer.StartTimer(10.0f);
  h.StepFrames(5);
  timer.SetTimer(90.0f);
  EXPECT_FLOAT_EQ(timer.duration(), 90.0f);
  h.StepFrames(2);
  EXPECT_NEAR(timer.DurationLeft(), 90.0f - 2 * kFrame, 1e-4f);
}

TEST_F(TimerTest, EndTimerWritesZeroAndTheRoutineEndsOnItsNextStep) {
  timer.StartTimer(10.0f);
  const std::size_t before = left.size();
  timer.EndTimer();
  EXPECT_EQ(left.size(), before + 1);
  EXPECT_EQ(left.back(), 0.0f);
  h.StepFrames(3);
  EXPECT_EQ(left.size(), before + 1);  // no step wrote again
}

TEST_F(TimerTest, RunsOnScaledTime) {
  h.world().time().SetTimeScale(0.5f);
  h.StepFrames(1);
  timer.StartTimer(10.0f);
  h.StepFrames(4);
  EXPECT_NEAR(timer.DurationLeft(), 10.0f - 5 * kFrame * 0.5f, 1e-4f);
  h.world().time().AddPauseHold(this);
  h.StepFrames(4);
  EXPECT_NEAR(timer.DurationLeft(), 10.0f - 5 * kFrame * 0.5f, 1e-4f);
}

TEST_F(TimerTest, AListenerPausingAtZeroStopsTheCount) {
  timer.TimerUpdated.Add(this, [this](float value, float) {
    if (value == 0.0f) timer.PauseTimer();
  });
  timer.StartTimer(0.3f);
  h.StepFrames(5);
  EXPECT_FALSE(timer.HasRoutine());
  timer.SetTimer(1.0f);
  timer.StartTimer();  // idle again, so it counts
  EXPECT_NEAR(timer.DurationLeft(), 1.0f - kFrame, 1e-5f);
}

}  // namespace
}  // namespace Korvath
