/*
 * Checks how time turns into a tween's value: when it starts, how delay, time scale, ease and
 * loops shape it, and when it counts as finished. Most tests step 0.1 s frames and read the target
 * or a plain float after a known number of them. The float tweens reach their variable through
 * lambdas that capture by reference, so no frame may run such a tween once the variable has left
 * its scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/error.h"
#include "engine/tween/transform_tweens.h"
#include "tween_fixture.h"

namespace engine::tween::test {
namespace {

using Timing = TweenTest;

TEST_F(Timing, MoveLandsExactlyOnTheTargetAtItsDuration) {
  struct Case {
    float frameDelta;
    int frames;  // frames to cover the 1 s tween
  };
  // 0.7 s and 1/60 s are not exact in float: the sum of the deltas falls an ulp short or long.
  for (const Case c : {Case{0.1f, 10}, Case{1.0f / 60.0f, 60}, Case{1.0f / 30.0f, 30}, Case{0.25f, 4}}) {
    SCOPED_TRACE(c.frameDelta);
    h.SetFrameDelta(c.frameDelta);
    // The previous case ended on the target, so without this reset the check one frame before the
    // end would fail.
    transform.SetPosition({0, 0, 0});
    // None of these components has an exact float form, so a result computed from the start plus a
    // difference could miss by an ulp. The comparison below demands the end value itself.
    const glm::vec3 target(0.3f, -7.1f, 12.345f);
    Tween tween = DoMove(transform, target, 1.0f).SetEase(Ease::InOutCubic);
    // One frame short of the full second the tween must still be running, which catches an early
    // finish. The next frame must then complete it.
    h.StepFrames(c.frames - 1);
    EXPECT_NE(transform.position(), target);
    EXPECT_TRUE(tween.IsActive());
    h.StepFrames(1);
    EXPECT_EQ(transform.position(), target);  // exact, not near
    EXPECT_FALSE(tween.IsActive());
  }
}

TEST_F(Timing, ValuesFollowTheEaseOverTime) {
  float value = 2.0f;
  tweens.To([&] { return value; }, [&](float v) { value = v; }, 6.0f, 1.0f).SetEase(Ease::InQuad);
  std::vector<float> seen;
  for (int i = 0; i < 10; ++i) {
    h.StepFrames(1);
    seen.push_back(value);
  }
  for (int i = 0; i < 10; ++i) {
    const float t = 0.1f * static_cast<float>(i + 1);
    // The value runs from 2 to 6, a span of 4. At frame 5, t is 0.5 and InQuad gives 2 + 4 * 0.25
    // = 3.
    EXPECT_NEAR(seen[i], 2.0f + 4.0f * t * t, 1e-4f) << "frame " << i + 1;
  }
}

TEST_F(Timing, DefaultEaseIsOutQuad) {
  float value = 0.0f;
  tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
  h.StepFrames(5);
  // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, where Linear would give 0.5.
  EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(Timing, CreatedDuringAFrameFirstMovesInTheNextFrame) {
  struct Starter : Component {
    void Update() override {
      // Update runs every frame; without this flag each one would start another move.
      if (started) return;
      started = true;
      DoMove(transform(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    }
    bool started = false;
  };
  object.AddComponent<Starter>();
  h.StepFrames(1);  // Update creates the tween in frame 1; it does not move yet
  EXPECT_EQ(transform.position(), glm::vec3(0, 0, 0));
  h.StepFrames(1);
  ExpectNear(transform.position(), {0.2f, 0, 0});
  // Four more frames complete the 0.5 s of movement. The object arrives in frame 6, since the
  // creating frame does not count.
  h.StepFrames(4);
  EXPECT_EQ(transform.position(), glm::vec3(1, 0, 0));
}

TEST_F(Timing, DelayWaitsThenStartsFromTheValueAtThatMoment) {
  Tween tween = DoMove(transform, {10, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  h.StepFrames(3);
  transform.SetPosition({4, 0, 0});  // moved by someone else during the delay
  h.StepFrames(2);                   // delay over at 0.5 s: nothing has moved yet
  EXPECT_EQ(transform.position(), glm::vec3(4, 0, 0));
  EXPECT_NEAR(tween.Elapsed(), 0.0f, 1e-6f);
  h.StepFrames(5);
  // The start is read when the delay ends: half way from 4 to 10 is 7. A start taken at creation
  // would give 5.
  ExpectNear(transform.position(), {7, 0, 0});
  h.StepFrames(5);
  EXPECT_EQ(transform.position(), glm::vec3(10, 0, 0));
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(Timing, ScaledTweensFreezeAtTimeScaleZeroUnscaledOnesKeepGoing) {
  float scaled = 0.0f;
  float unscaled = 0.0f;
  tweens.To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  tweens.To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  // At full speed both reach 0.2. During the five frames at scale 0 only the unscaled one moves
  // on, to 0.7. Two frames at scale 0.5 then add 0.1 to the scaled one and 0.2 to the other.
  h.StepFrames(2);
  EXPECT_NEAR(scaled, 0.2f, 1e-5f);
  world.time().SetTimeScale(0.0f);
  h.StepFrames(5);
  EXPECT_NEAR(scaled, 0.2f, 1e-5f);
  EXPECT_NEAR(unscaled, 0.7f, 1e-5f);
  world.time().SetTimeScale(0.5f);
  h.StepFrames(2);
  EXPECT_NEAR(scaled, 0.3f, 1e-5f);
  EXPECT_NEAR(unscaled, 0.9f, 1e-5f);
}

TEST_F(Timing, UnscaledDelayIgnoresTimeScaleToo) {
  world.time().SetTimeScale(0.0f);
  float value = 0.0f;
  tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.2f).SetDelay(0.3f).SetUpdate(true);
  // Five frames are exactly the 0.3 s delay plus the 0.2 s of play, all of it while scaled time
  // stands still.
  h.StepFrames(5);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(Timing, FromTweenJumpsAtOnceAndReturnsToTheCurrentValue) {
  transform.SetPosition({1, 2, 3});
  DoMove(transform, {5, 5, 5}, 0.5f).From();
  EXPECT_EQ(transform.position(), glm::vec3(5, 5, 5));  // before any frame
  h.StepFrames(5);
  EXPECT_EQ(transform.position(), glm::vec3(1, 2, 3));

  DoMove(transform, {0, 10, 0}, 0.5f).From(true);  // from 10 above
  // With true the given value is added to the current position, so y starts at 2 + 10 = 12 and
  // returns to 2.
  EXPECT_EQ(transform.position(), glm::vec3(1, 12, 3));
  h.StepFrames(5);
  EXPECT_EQ(transform.position(), glm::vec3(1, 2, 3));
}

TEST_F(Timing, RelativeEndIsAnOffsetFromTheStart) {
  transform.SetLocalScale({2, 2, 2});
  // The end is the start plus the given offset on each axis: (2, 2, 2) + (1, -1, 0) = (3, 1, 2).
  DoScale(transform, glm::vec3(1, -1, 0), 0.3f).SetRelative();
  h.StepFrames(3);
  EXPECT_EQ(transform.localScale(), glm::vec3(3, 1, 2));
}

// Value of a Linear 0 → 10 tween of 1 s per loop, sampled at the end of every 0.5 s.
TEST_F(Timing, LoopTypes) {
  struct Case {
    LoopType type;
    int loops;
    // Stops half a loop before the end; the value at the very end is held separately in final.
    std::vector<float> samples;  // after 0.5 s, 1.0 s, 1.5 s, ...
    float final;
  };
  // The types differ at a loop boundary. At 1.0 s Restart already shows the next loop's start, 0,
  // while Yoyo turns round at 10 and Incremental carries on from 10. The last loop does not wrap,
  // so Restart still finishes at 10.
  const Case cases[] = {
      {LoopType::Restart, 3, {5, 0, 5, 0, 5}, 10},
      {LoopType::Yoyo, 2, {5, 10, 5}, 0},
      {LoopType::Yoyo, 3, {5, 10, 5, 0, 5}, 10},
      {LoopType::Incremental, 3, {5, 10, 15, 20, 25}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(c.type) << " loops " << c.loops);
    // Fresh for each case. The tween writes to it by reference, so it has to finish before the
    // loop body ends.
    float value = 0.0f;
    Tween tween = tweens.To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type);
    EXPECT_FLOAT_EQ(tween.Duration(), static_cast<float>(c.loops));
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
      h.StepFrames(5);
      EXPECT_NEAR(value, c.samples[i], 1e-4f) << "after " << 0.5 * static_cast<double>(i + 1) << " s";
    }
    EXPECT_TRUE(tween.IsActive());
    h.StepFrames(5);
    EXPECT_EQ(value, c.final);
    EXPECT_FALSE(tween.IsActive());
  }
}

TEST_F(Timing, YoyoPlaysTheEaseBackwards) {
  float value = 0.0f;
  tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
      .SetEase(Ease::InQuad)
      .SetLoops(2, LoopType::Yoyo);
  h.StepFrames(12);  // 0.2 s into the way back: the curve retraced, 0.8 of the way in time
  // 0.8 squared is 0.64. An ease started afresh for the way back would have lost only 0.2 squared
  // and shown 0.96.
  EXPECT_NEAR(value, 0.64f, 1e-4f);
}

TEST_F(Timing, InfiniteLoopsNeverCompleteAndCountLoops) {
  float value = 0.0f;
  int completions = 0;
  Tween tween = tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
                    .SetLoops(-1, LoopType::Incremental)
                    .SetEase(Ease::Linear)
                    .OnComplete([&] { ++completions; });
  // 100 frames are 10 s, or twenty loops of 0.5 s. Each Incremental loop adds 1, which gives 20.
  h.StepFrames(100);
  EXPECT_TRUE(tween.IsPlaying());
  EXPECT_EQ(tween.CompletedLoops(), 20);
  EXPECT_NEAR(value, 20.0f, 1e-3f);
  EXPECT_EQ(tween.Duration(), std::numeric_limits<float>::infinity());
  tween.Complete();  // no end to go to
  EXPECT_TRUE(tween.IsPlaying());
  EXPECT_EQ(completions, 0);
}

TEST_F(Timing, ElapsedAndDurationPerLoopAndInAll) {
  Tween tween = DoMove(transform, {1, 0, 0}, 0.4f).SetLoops(3).SetDelay(0.2f);
  h.StepFrames(8);  // 0.2 s delay + 0.6 s played
  // Elapsed leaves the delay out. Of the 0.6 s played, 0.4 s filled the first loop, so passing
  // false gives the 0.2 s into the second.
  EXPECT_NEAR(tween.Elapsed(), 0.6f, 1e-5f);
  EXPECT_NEAR(tween.Elapsed(false), 0.2f, 1e-5f);
  EXPECT_EQ(tween.CompletedLoops(), 1);
  EXPECT_FLOAT_EQ(tween.Duration(false), 0.4f);
  // Three loops of 0.4 s; the delay is not part of the duration either.
  EXPECT_FLOAT_EQ(tween.Duration(), 1.2f);
}

TEST_F(Timing, PauseStopsTheClockPlayResumes) {
  float value = 0.0f;
  Tween tween = tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  h.StepFrames(3);
  tween.Pause();
  EXPECT_FALSE(tween.IsPlaying());
  // A paused tween is still active, so its handle can resume it later.
  EXPECT_TRUE(tween.IsActive());
  h.StepFrames(10);
  EXPECT_NEAR(value, 0.3f, 1e-5f);
  tween.Play();
  // Three frames before the pause and seven after it make up the full second; the ten in between
  // count for nothing.
  h.StepFrames(7);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(Timing, ZeroDurationFinishesInTheFirstFrame) {
  bool completed = false;
  // Even with no duration the move waits for a frame, then sets the end value and reports
  // completion within it.
  DoMove(transform, {3, 0, 0}, 0.0f).OnComplete([&] { completed = true; });
  h.StepFrames(1);
  EXPECT_EQ(transform.position(), glm::vec3(3, 0, 0));
  EXPECT_TRUE(completed);
}

TEST_F(Timing, CurveEaseShapesTheProgress) {
  // A there-and-back curve: out to the end value at mid time, back to the start at the end.
  const AnimationCurve curve({{0.0f, 0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f, 0.0f}});
  float value = 0.0f;
  // The curve's own time range, 0 to 4, is stretched over the 1 s duration, so 0.5 s reads the key
  // at 2 and gives 8. At the end the curve's last value, 0, decides the result, not the end value
  // 8.
  tweens.To([&] { return value; }, [&](float v) { value = v; }, 8.0f, 1.0f).SetEase(curve);
  h.StepFrames(5);
  EXPECT_NEAR(value, 8.0f, 1e-4f);
  h.StepFrames(5);
  EXPECT_NEAR(value, 0.0f, 1e-4f);
}

TEST_F(Timing, BadArgumentsAreNamed) {
  auto getter = [] { return 0.0f; };
  auto setter = [](float) {};
  // Returns the name carried by the exception. An exception of another type is not caught here and
  // would fail the test.
  const auto argumentOf = [](auto&& call) {
    try {
      call();
    } catch (const ArgumentOutOfRange& error) {
      return error.argument();
    }
    // Matches no argument name, so a call that was accepted shows up plainly in the failure
    // message.
    return std::string("(nothing thrown)");
  };
  EXPECT_EQ(argumentOf([&] { tweens.To(getter, setter, 1.0f, -1.0f); }), "duration");
  EXPECT_EQ(argumentOf([&] { tweens.To(getter, setter, 1.0f, std::nanf("")); }), "duration");
  EXPECT_EQ(argumentOf([&] { tweens.To(getter, setter, std::numeric_limits<float>::infinity(), 1.0f); }), "endValue");
  EXPECT_EQ(argumentOf([&] { tweens.To(getter, setter, 1.0f, 1.0f).SetDelay(-0.1f); }), "delay");
  // -1 stands for endless looping, so -2 is the first count that is refused.
  EXPECT_EQ(argumentOf([&] { tweens.To(getter, setter, 1.0f, 1.0f).SetLoops(-2); }), "loops");
  EXPECT_EQ(argumentOf([&] { DoJump(transform, {1, 0, 0}, 1.0f, 0, 1.0f); }), "numJumps");
  EXPECT_EQ(argumentOf([&] { DoPunchScale(transform, {1, 1, 1}, 1.0f, 10, 1.5f); }), "elasticity");
  EXPECT_EQ(argumentOf([&] { DoMove(transform, {std::nanf(""), 0, 0}, 1.0f); }), "to");
  // The failed creations left nothing running (the delay/loops ones created a tween first).
  EXPECT_EQ(tweens.activeCount(), 2u);
}

}  // namespace
}  // namespace engine::tween::test
