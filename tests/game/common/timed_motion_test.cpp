#include <gtest/gtest.h>

#include "engine/testing/expect.h"

#include <functional>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/ref.h"
#include "engine/testing/harness.h"
#include "game/common/kvo_helper.h"

namespace Korvath::test {
namespace {

void ExpectNearLoose(const glm::vec3& actual, const glm::vec3& expected) {
  engine::testing::ExpectNear(actual, expected, 1e-3f);
}

/// The component that runs the movements (a thrower, say), apart from the moved object.
struct Runner : engine::Component {};

/// Frames of 1/60 s; the durations below (0.49 s) sit between two frame times on purpose.
struct Stage {
  engine::testing::Harness h;
  engine::GameObject& ball = h.world().CreateObject("Ball");
  engine::GameObject& thrower = h.world().CreateObject("Thrower");
  Runner& runner = thrower.AddComponent<Runner>();
  int completions = 0;
  std::function<void()> done = [this] { ++completions; };
};

/// 0 at both ends, 1 in the middle.
engine::AnimationCurve Hump() {
  return engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
}

TEST(KvoHelperDoCurve, FollowsLineAndArcThenCompletesOnce) {
  Stage s;
  s.ball.transform().SetPosition({0, 0, 0});
  s.runner.StartRoutine(KvoHelper::DoCurve(s.ball, {6, 0, 0}, Hump(), {0, 2, 0}, 0.49f, s.done));
  // Nothing moves before the end of the first frame.
  EXPECT_EQ(s.ball.transform().position(), glm::vec3(0));

  // Frame k makes the step at t = (k - 1) / 60.
  std::vector<glm::vec3> positions;
  for (int frame = 1; frame <= 40; ++frame) {
    s.h.StepFrames(1);
    positions.push_back(s.ball.transform().position());
    if (frame < 31) {
      EXPECT_EQ(s.completions, 0) << "frame " << frame;
    }
  }
  ExpectNearLoose(positions[0], {0, 0, 0});
  const float t = 15.0f / 60.0f;  // frame 16
  const float p = t / 0.49f;
  ExpectNearLoose(positions[15], {6 * p, 2 * Hump().Evaluate(p), 0});
  // The step at t = 30/60 > 0.49 is the last one: it lands on the destination.
  ExpectNearLoose(positions[30], {6, 0, 0});
  EXPECT_EQ(s.completions, 1);
  EXPECT_EQ(positions[39], positions[30]);
  // It looks where it goes: mostly along +x (up on the rise, down on the fall).
  EXPECT_GT(s.ball.transform().forward().x, 0.5f);
}

TEST(KvoHelperDoCurve, RunsOnScaledTime) {
  Stage s;
  s.h.world().time().SetTimeScale(0.5f);
  s.runner.StartRoutine(KvoHelper::DoCurve(s.ball, {0, 0, 3}, engine::AnimationCurve(), {0, 1, 0}, 0.49f, s.done));
  s.h.StepFrames(31);
  EXPECT_EQ(s.completions, 0);
  ExpectNearLoose(s.ball.transform().position(), {0, 0, 3.0f * (30.0f / 120.0f) / 0.49f});
  // Half speed: the first step past 0.49 s is t = 59/120, on frame 60 (at full speed: frame 31).
  s.h.StepFrames(28);
  EXPECT_EQ(s.completions, 0);
  s.h.StepFrames(1);
  EXPECT_EQ(s.completions, 1);
  ExpectNearLoose(s.ball.transform().position(), {0, 0, 3});
}

TEST(KvoHelperDoCurve, EndsQuietlyWhenTheObjectOrTheRunnerGoes) {
  {
    Stage s;
    s.runner.StartRoutine(KvoHelper::DoCurve(s.ball, {6, 0, 0}, Hump(), {0, 1, 0}, 0.2f, s.done));
    s.h.StepFrames(3);
    s.h.world().Destroy(s.ball);
    s.h.StepFrames(30);
    EXPECT_EQ(s.completions, 0);
    EXPECT_EQ(s.h.world().errors().count(), 0u);
    EXPECT_EQ(s.h.world().routines().activeCount(), 0u);
  }
  {
    Stage s;
    s.runner.StartRoutine(KvoHelper::DoCurve(s.ball, {6, 0, 0}, Hump(), {0, 1, 0}, 0.2f, s.done));
    s.h.StepFrames(3);
    const glm::vec3 stopped = s.ball.transform().position();
    s.thrower.SetActive(false);  // drops the runner's routines
    s.h.StepFrames(30);
    EXPECT_EQ(s.completions, 0);
    EXPECT_EQ(s.ball.transform().position(), stopped);
  }
}

TEST(KvoHelperDynamicDoJump, ChasesAMovingGoalWithAHeightArc) {
  Stage s;
  engine::GameObject& target = s.h.world().CreateObject("Receiver");
  s.ball.transform().SetPosition({0, 1, 0});
  target.transform().SetPosition({4, 3, 0});
  const glm::vec3 offset(0, 0, 1);
  s.runner.StartRoutine(KvoHelper::DynamicDoJump(s.ball, target, offset, Hump(), 2.0f, 0.49f, s.done));

  s.h.StepFrames(1);
  ExpectNearLoose(s.ball.transform().position(), {0, 1, 0});
  // Frame 16: the goal is (4, 3, 1); ground and height move linearly, the hump adds 2 × curve.
  s.h.StepFrames(15);
  const float p = (15.0f / 60.0f) / 0.49f;
  ExpectNearLoose(s.ball.transform().position(), {4 * p, 1 + 2 * p + 2 * Hump().Evaluate(p), p});

  // The receiver runs on; the jump follows it and lands on its latest position + offset.
  target.transform().SetPosition({8, 0, -2});
  s.h.StepFrames(15);
  EXPECT_EQ(s.completions, 1);
  ExpectNearLoose(s.ball.transform().position(), {8, 0, -1});
}

TEST(KvoHelperDynamicDoJump, DestroyedTargetKeepsItsLastGoalAndMissingTargetFails) {
  Stage s;
  engine::GameObject& target = s.h.world().CreateObject("Receiver");
  target.transform().SetPosition({5, 0, 5});
  s.runner.StartRoutine(KvoHelper::DynamicDoJump(s.ball, target, {}, Hump(), 1.0f, 0.2f, s.done));
  s.h.StepFrames(2);
  target.transform().SetPosition({-5, 0, 5});
  s.h.StepFrames(1);  // the goal is now (-5, 0, 5)
  s.h.world().Destroy(target);
  s.h.StepFrames(30);
  EXPECT_EQ(s.completions, 1);
  ExpectNearLoose(s.ball.transform().position(), {-5, 0, 5});

  s.runner.StartRoutine(KvoHelper::DynamicDoJump(s.ball, nullptr, {}, Hump(), 1.0f, 0.2f, s.done));
  EXPECT_EQ(s.h.world().errors().count(), 1u);
  s.h.StepFrames(30);
  EXPECT_EQ(s.completions, 1);
}

}  // namespace
}  // namespace Korvath::test
