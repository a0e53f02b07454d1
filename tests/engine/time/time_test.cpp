/*
 * Drives Time with hand-picked frame lengths and checks its clocks, fixed steps, time scale and
 * pause holds. BeginFrame() cuts an overlong delta, scales it and adds it to an accumulator, then
 * returns how many fixed steps of 0.02 s fit; what is left shows up as fixedAlpha(). The real
 * clock takes the uncut delta and ignores scale and holds. Each test builds its own Time, so no
 * state passes between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/error.h"
#include "engine/time/time.h"

namespace engine::test {
namespace {

TEST(Time, FixedStepsComeFromAScaledAccumulator) {
  struct Case {
    float scale;
    float delta;
    int frames;
    int expectedSteps;
  };
  // The 50 steps are 1 s of scaled time at 0.02 s a step: 60 frames of 1/60 s, or 100 * 0.02 s *
  // 0.5 at half speed.
  const Case cases[] = {
      {1.0f, 0.02f, 50, 50}, {1.0f, 1.0f / 60, 60, 50}, {0.5f, 0.02f, 100, 50},
      {0.0f, 0.02f, 100, 0}, {1.0f, 1.0f, 3, 50},  // each 1 s frame is cut to 1/3 s
  };
  for (const Case& c : cases) {
    Time t;
    t.SetTimeScale(c.scale);
    int steps = 0;
    for (int i = 0; i < c.frames; ++i) steps += t.BeginFrame(c.delta);
    EXPECT_EQ(steps, c.expectedSteps) << "scale " << c.scale << " delta " << c.delta;
  }
}

TEST(Time, DeltasAndClock) {
  Time t;
  t.SetTimeScale(0.25f);
  t.BeginFrame(0.1f);
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(t.deltaTime(), 0.025f);
  // Between these two calls deltaTime() reads the fixed step length, whatever the time scale.
  t.BeginFixedStep();
  EXPECT_FLOAT_EQ(t.deltaTime(), Time::kFixedDeltaTime);
  t.EndFixedStep();
  // Negative and NaN deltas count as frames but move neither clock, so frameCount() reaches 3
  // while both clocks stay at 0.1.
  t.BeginFrame(-1.0f);
  t.BeginFrame(std::nanf(""));
  EXPECT_NEAR(t.unscaledTime(), 0.1, 1e-6);
  EXPECT_NEAR(t.realtimeSinceStartup(), 0.1, 1e-6);
  EXPECT_EQ(t.frameCount(), 3u);
}

TEST(Time, OnlyFrameDeltasAreCutTheRealClockIsNot) {
  Time t;
  t.BeginFrame(2.0f);  // a stall: the frame counts as 1/3 s, the real clock moves 2 s
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), Time::kMaximumDeltaTime);
  EXPECT_FLOAT_EQ(t.deltaTime(), Time::kMaximumDeltaTime);
  // This clock sums the cut deltas, so after the stall it lags the real one by about 1.67 s.
  EXPECT_NEAR(t.unscaledTime(), Time::kMaximumDeltaTime, 1e-6);
  EXPECT_NEAR(t.realtimeSinceStartup(), 2.0, 1e-6);
  t.BeginFrame(INFINITY);  // not a duration: the real clock ignores it
  EXPECT_NEAR(t.realtimeSinceStartup(), 2.0, 1e-6);
}

TEST(Time, RejectsBadScaleAndNullHolds) {
  Time t;
  EXPECT_THROW(t.SetTimeScale(-1.0f), ArgumentOutOfRange);
  EXPECT_THROW(t.SetTimeScale(INFINITY), ArgumentOutOfRange);
  EXPECT_THROW(t.SetTimeScale(std::nanf("")), ArgumentOutOfRange);
  EXPECT_THROW(t.AddPauseHold(nullptr), ArgumentOutOfRange);
  // The rejected calls left nothing behind: the scale is still the initial 1 and no hold was
  // added.
  EXPECT_FLOAT_EQ(t.timeScale(), 1.0f);
  EXPECT_FALSE(t.paused());
}

// Two holders (an advert and an overlay) and the game's own scale changes, interleaved as
// they happen in play: the effective scale is 0 while anything holds, else what the game
// wants at that moment.
TEST(Time, PauseHoldsWinOverTheWantedScaleAndNeverRestoreAStaleOne) {
  // Holds are keyed by address, so the equal values do not matter: two live variables have
  // different addresses.
  const int advert = 0;
  const int overlay = 0;
  enum class Op { Want, Hold, Release };
  struct Step {
    const char* what;
    Op op;
    const void* key;
    float scale;  // for Want
    float expectedEffective;
    float expectedWanted;
    std::size_t expectedHolds;
  };
  const std::vector<Step> steps = {
      {"casting mode", Op::Want, nullptr, 0.1f, 0.1f, 0.1f, 0},
      {"advert opens", Op::Hold, &advert, 0, 0.0f, 0.1f, 1},
      {"casting closes under the advert", Op::Want, nullptr, 1.0f, 0.0f, 1.0f, 1},
      {"advert holds twice", Op::Hold, &advert, 0, 0.0f, 1.0f, 1},
      {"overlay opens", Op::Hold, &overlay, 0, 0.0f, 1.0f, 2},
      {"advert closes", Op::Release, &advert, 0, 0.0f, 1.0f, 1},
      {"goal slow motion under the overlay", Op::Want, nullptr, 0.5f, 0.0f, 0.5f, 1},
      {"advert releases again", Op::Release, &advert, 0, 0.0f, 0.5f, 1},
      {"overlay closes", Op::Release, &overlay, 0, 0.5f, 0.5f, 0},
      {"stray release", Op::Release, &overlay, 0, 0.5f, 0.5f, 0},
      {"game wants a pause of its own", Op::Want, nullptr, 0.0f, 0.0f, 0.0f, 0},
  };
  Time t;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    switch (s.op) {
      case Op::Want:
        t.SetTimeScale(s.scale);
        break;
      case Op::Hold:
        t.AddPauseHold(s.key);
        break;
      case Op::Release:
        t.RemovePauseHold(s.key);
        break;
    }
    EXPECT_FLOAT_EQ(t.timeScale(), s.expectedEffective);
    EXPECT_FLOAT_EQ(t.wantedTimeScale(), s.expectedWanted);
    EXPECT_EQ(t.pauseHoldCount(), s.expectedHolds);
    // Being paused depends on holds alone: in the last row the game's own scale of 0 stops time,
    // yet paused() is false.
    EXPECT_EQ(t.paused(), s.expectedHolds > 0);
  }
}

TEST(Time, HeldFramesAdvanceOnlyRealTime) {
  const int advert = 0;
  Time t;
  t.AddPauseHold(&advert);
  int steps = 0;
  for (int i = 0; i < 10; ++i) steps += t.BeginFrame(0.1f);
  EXPECT_EQ(steps, 0);
  EXPECT_FLOAT_EQ(t.deltaTime(), 0.0f);
  EXPECT_DOUBLE_EQ(t.time(), 0.0);
  EXPECT_NEAR(t.realtimeSinceStartup(), 1.0, 1e-6);
  // Set under the hold, so it takes effect at the release. The next 0.1 s frame then gives 0.05 s:
  // 2 steps with 0.01 s over. Time saved up during the hold would have added more steps.
  t.SetTimeScale(0.5f);
  t.RemovePauseHold(&advert);
  steps = t.BeginFrame(0.1f);
  EXPECT_FLOAT_EQ(t.deltaTime(), 0.05f);
  EXPECT_EQ(steps, 2);
}

TEST(Time, FixedAlphaIsTheLeftoverAccumulatorOverTheStep) {
  struct Case {
    float scale;
    float delta;
    int frames;
    int expectedSteps;
    float expectedAlpha;
  };
  // For example, 0.055 s is 2 steps (0.04 s) with 0.015 s left, and 0.015 / 0.02 = 0.75. At scale
  // 0.5 a 0.03 s frame is also 0.015 s: no step, and again 0.75.
  const Case cases[] = {
      {1.0f, 0.01f, 1, 0, 0.5f},  {1.0f, 0.02f, 1, 1, 0.0f},   {1.0f, 0.03f, 1, 1, 0.5f}, {1.0f, 0.015f, 3, 2, 0.25f},
      {0.5f, 0.03f, 1, 0, 0.75f}, {1.0f, 0.055f, 1, 2, 0.75f}, {0.0f, 0.05f, 4, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " delta " << c.delta << " x" << c.frames);
    Time t;
    t.SetTimeScale(c.scale);
    EXPECT_FLOAT_EQ(t.fixedAlpha(), 0.0f);
    int steps = 0;
    for (int i = 0; i < c.frames; ++i) steps += t.BeginFrame(c.delta);
    EXPECT_EQ(steps, c.expectedSteps);
    EXPECT_NEAR(t.fixedAlpha(), c.expectedAlpha, 1e-4);
    EXPECT_GE(t.fixedAlpha(), 0.0f);
    // Strictly below 1, because a whole step in the accumulator would already have been handed out
    // by BeginFrame().
    EXPECT_LT(t.fixedAlpha(), 1.0f);
  }
}

TEST(Time, FixedAlphaHoldsStillWhilePaused) {
  const int overlay = 0;
  Time t;
  t.BeginFrame(0.03f);
  t.AddPauseHold(&overlay);
  // If this held frame counted, the 0.01 s left over would grow to 0.04 s: two whole steps and an
  // alpha near 0.
  t.BeginFrame(0.03f);
  EXPECT_NEAR(t.fixedAlpha(), 0.5f, 1e-4);
}

}  // namespace
}  // namespace engine::test
