#include <gtest/gtest.h>

#include <cmath>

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
  t.BeginFixedStep();
  EXPECT_FLOAT_EQ(t.deltaTime(), Time::kFixedDeltaTime);
  t.EndFixedStep();
  t.BeginFrame(-1.0f);
  t.BeginFrame(std::nanf(""));
  EXPECT_NEAR(t.unscaledTime(), 0.1, 1e-6);
  EXPECT_EQ(t.frameCount(), 3u);
}

TEST(Time, RejectsBadScale) {
  Time t;
  EXPECT_THROW(t.SetTimeScale(-1.0f), ArgumentOutOfRange);
  EXPECT_THROW(t.SetTimeScale(INFINITY), ArgumentOutOfRange);
  EXPECT_FLOAT_EQ(t.timeScale(), 1.0f);
}

}  // namespace
}  // namespace engine::test
