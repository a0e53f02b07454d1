/*
 * Drives InvokeCallback in a World whose frames the tests step by hand, and checks when the queued
 * actions run and in which order. In the fixture's tests the actions append labels to `ran`, so
 * one vector shows both what ran and its order. The owner test instead counts calls, building a
 * fresh World for each way of losing the caller. Time passes between queueing and checking through
 * stepped frames, so the expected results follow from frame length, time scale and delay.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {
namespace {

using ::testing::ElementsAre;

struct Caller : KXBehaviour {};

// Frames of 0.1 s of real time.
struct InvokeCallbackTest : ::testing::Test {
  // Declared before `caller`, whose initialiser already uses this World; members are built in
  // order of declaration.
  engine::testing::Harness h{1, 0.1f};
  Caller& caller = h.world().CreateObject("Caller").AddComponent<Caller>();
  std::vector<std::string> ran;
  /// Real seconds until `label` shows up in `ran` (or -1 after 60 s).
  double RealSecondsUntil(const std::string& label) {
    const double start = h.world().time().unscaledTime();
    // 600 frames of 0.1 s give the 60 s limit. Counting frames rather than scaled time ends the
    // wait even when the time scale is zero.
    const bool seen = h.StepUntil([&] { return std::find(ran.begin(), ran.end(), label) != ran.end(); }, 600);
    return seen ? h.world().time().unscaledTime() - start : -1.0;
  }
};

TEST_F(InvokeCallbackTest, ZeroDelayNeverRunsInsideTheCall) {
  caller.InvokeCallback(0.0f, [&] { ran.push_back("a"); });
  EXPECT_TRUE(ran.empty());
  h.StepFrames(1);
  EXPECT_THAT(ran, ElementsAre("a"));
}

TEST_F(InvokeCallbackTest, ScaledDelayStretchesWithSlowMotionUnscaledDoesNot) {
  struct Case {
    float scale;
    bool unscaled;
    double expectedReal;
  };
  // A scaled delay of 4 s at scale 0.5 gains 0.05 s per frame, so it takes 80 frames or 8 real
  // seconds; the unscaled one still takes 4.
  for (const Case c : {Case{1.0f, false, 4.0}, Case{0.5f, false, 8.0}, Case{0.5f, true, 4.0}}) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " unscaled " << c.unscaled);
    // A label left from the previous row would end the wait before this row's action had run.
    ran.clear();
    h.world().time().SetTimeScale(c.scale);
    caller.InvokeCallback(
        4.0f, [&] { ran.push_back("a"); }, c.unscaled);
    // The action can run only on a frame, so the result may be off by one frame of 0.1 s, plus a
    // little for rounding.
    EXPECT_NEAR(RealSecondsUntil("a"), c.expectedReal, 0.1 + 1e-6);
  }
}

TEST_F(InvokeCallbackTest, TimeScaleZeroSuspendsScaledCalls) {
  h.world().time().SetTimeScale(0.0f);
  caller.InvokeCallback(0.1f, [&] { ran.push_back("scaled"); });
  caller.InvokeCallback(
      0.1f, [&] { ran.push_back("real"); }, true);
  // Ten real seconds pass while scaled time stands still, so the scaled call must be kept, not
  // dropped.
  h.StepFrames(100);
  EXPECT_THAT(ran, ElementsAre("real"));
  h.world().time().SetTimeScale(1.0f);
  // Two frames add 0.2 s of scaled time, more than the 0.1 s still owed.
  h.StepFrames(2);
  EXPECT_THAT(ran, ElementsAre("real", "scaled"));
}

TEST_F(InvokeCallbackTest, IndependentCallsCompleteInExpiryOrder) {
  caller.InvokeCallback(0.25f, [&] { ran.push_back("late"); });
  caller.InvokeCallback(0.1f, [&] { ran.push_back("early"); });
  caller.InvokeCallback(0.1f, [&] { ran.push_back("early too"); });
  caller.InvokeCallback(0.5f, [&] { ran.push_back("next frame"); });
  h.world().Frame(0.3f);  // the first three expire in this one frame
  // Within one frame the shorter delay goes first, though "late" was queued first; equal delays
  // keep the order of their calls.
  EXPECT_THAT(ran, ElementsAre("early", "early too", "late"));
  // The total is now 0.6 s, past the 0.5 s delay that 0.3 s had not reached.
  h.world().Frame(0.3f);
  EXPECT_THAT(ran, ElementsAre("early", "early too", "late", "next frame"));
}

// One fresh caller per row, its call due on the very next frame; losing the caller in any of
// these ways means the call never runs, not even in the frame of the loss.
TEST(InvokeCallbackOwner, LosingTheCallerDropsItsPendingCall) {
  struct Case {
    const char* what;
    void (*lose)(engine::World&, Caller&);
  };
  const Case cases[] = {
      {"destroy asked", [](engine::World& w, Caller& c) { w.Destroy(c); }},
      {"object's destroy asked", [](engine::World& w, Caller& c) { w.Destroy(c.gameObject()); }},
      {"object deactivated and activated again",
       [](engine::World&, Caller& c) {
         c.gameObject().SetActive(false);
         c.gameObject().SetActive(true);
       }},
      {"disabled and enabled again",
       [](engine::World&, Caller& c) {
         c.SetEnabled(false);
         c.SetEnabled(true);
       }},
      {"its routines stopped", [](engine::World&, Caller& c) { c.StopAllRoutines(); }},
  };
  for (const Case& c : cases) {
    for (const bool unscaled : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (unscaled ? ", unscaled" : ", scaled"));
      // A new World per row keeps the routine count below free of earlier rows.
      engine::testing::Harness h{1, 0.1f};
      Caller& caller = h.world().CreateObject("Caller").AddComponent<Caller>();
      int calls = 0;
      caller.InvokeCallback(
          0.1f, [&calls] { ++calls; }, unscaled);
      c.lose(h.world(), caller);
      h.StepFrames(1);
      EXPECT_EQ(calls, 0) << "ran in the frame of the loss";
      h.StepFrames(5);
      EXPECT_EQ(calls, 0);
      // The routine behind the call must be gone too, not merely kept from running its action.
      EXPECT_EQ(h.world().routines().activeCount(), 0u);
    }
  }
}

TEST_F(InvokeCallbackTest, MissingActionFailsWhenTheDelayExpires) {
  engine::testing::LogCapture logs(h.world().log());
  // A null action is accepted here; the error is counted once the delay is over. After two frames
  // 0.2 s have passed and nothing is reported, after four 0.4 s have passed and there is one
  // error.
  caller.InvokeCallback(0.3f, nullptr);
  EXPECT_EQ(h.world().errors().count(), 0u);
  h.StepFrames(2);
  EXPECT_EQ(h.world().errors().count(), 0u);
  h.StepFrames(2);
  EXPECT_EQ(h.world().errors().count(), 1u);
  EXPECT_TRUE(logs.Contains("missing object: action of InvokeCallback on Caller"));
}

}  // namespace
}  // namespace Korvath
