#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

struct Host : Component {
  std::vector<std::string> log;
};

Routine WaitThenNote(Host& host, float seconds, std::string note) {
  co_await WaitSeconds{seconds};
  host.log.push_back(note);
}

Routine RealtimeThenNote(Host& host, float seconds) {
  co_await WaitRealtime{seconds};
  host.log.push_back("real");
}

// Frames at 0.1 s make the expected frame counts easy to read.
struct Routines : ::testing::Test {
  testing::Harness h{1, 0.1f};
  Host& host = h.world().CreateObject("Host").AddComponent<Host>();
};

TEST_F(Routines, RunAtOnceUpToTheFirstWait) {
  bool before = false;
  auto body = [](Host& self, bool& flag) -> Routine {
    flag = true;
    co_await NextFrame{};
    self.log.push_back("after");
  };
  host.StartRoutine(body(host, before));
  EXPECT_TRUE(before);
  EXPECT_TRUE(host.log.empty());
  h.StepFrames(1);
  EXPECT_THAT(host.log, ElementsAre("after"));
}

TEST_F(Routines, ScaledWaitFollowsTimeScale) {
  struct Case {
    float scale;
    int framesBeforeDue;  // frames of 0.1 s that must pass without the note
  };
  for (const Case c : {Case{1.0f, 4}, Case{0.5f, 9}}) {
    SCOPED_TRACE(c.scale);
    host.log.clear();
    h.world().time().SetTimeScale(c.scale);
    host.StartRoutine(WaitThenNote(host, 0.5f, "done"));
    h.StepFrames(c.framesBeforeDue);
    EXPECT_TRUE(host.log.empty());
    h.StepFrames(1);
    EXPECT_THAT(host.log, ElementsAre("done"));
  }
}

TEST_F(Routines, TimeScaleZeroFreezesScaledWaitsButNotRealtimeWaits) {
  h.world().time().SetTimeScale(0.0f);
  host.StartRoutine(WaitThenNote(host, 0.2f, "scaled"));
  host.StartRoutine(RealtimeThenNote(host, 0.2f));
  h.StepFrames(50);
  EXPECT_THAT(host.log, ElementsAre("real"));
  h.world().time().SetTimeScale(1.0f);
  h.StepFrames(2);
  EXPECT_THAT(host.log, ElementsAre("real", "scaled"));
}

// A stalled frame (a long load, a debugger) is cut to 1/3 s for the game, but a real-time wait
// measures the real clock: 1 s of real time has passed after one 2 s frame.
TEST_F(Routines, RealtimeWaitsCountAStalledFrameInFull) {
  host.StartRoutine(RealtimeThenNote(host, 1.0f));
  host.StartRoutine(WaitThenNote(host, 1.0f, "scaled"));
  h.world().Frame(2.0f);
  EXPECT_THAT(host.log, ElementsAre("real"));
}

TEST_F(Routines, InvokeByNameRespectsTimeScaleAndZeroDelayWaitsAFrame) {
  int calls = 0;
  host.Expose("Ping", [&] { ++calls; });
  host.Invoke("Ping", 0.0f);
  EXPECT_EQ(calls, 0);  // never inside the call
  h.StepFrames(1);
  EXPECT_EQ(calls, 1);

  h.world().time().SetTimeScale(0.5f);
  host.Invoke("Ping", 0.3f);  // 0.6 s of real time at half speed
  h.StepFrames(5);
  EXPECT_EQ(calls, 1);
  h.StepFrames(1);
  EXPECT_EQ(calls, 2);

  h.world().time().SetTimeScale(0.0f);
  host.Invoke("Ping", 0.1f);
  h.StepFrames(100);
  EXPECT_EQ(calls, 2);
  EXPECT_THROW(host.Invoke("Nope", 1.0f), MissingKey);
}

TEST_F(Routines, DeactivatingTheOwnerDropsItsRoutines) {
  host.StartRoutine(WaitThenNote(host, 0.1f, "late"));
  EXPECT_EQ(h.world().routines().CountOwnedBy(host), 1u);
  host.gameObject().SetActive(false);
  EXPECT_EQ(h.world().routines().CountOwnedBy(host), 0u);
  host.gameObject().SetActive(true);
  h.StepFrames(5);
  EXPECT_TRUE(host.log.empty());
}

TEST_F(Routines, DestroyingTheOwnerDropsItsRoutines) {
  host.StartRoutine(WaitThenNote(host, 0.1f, "late"));
  h.world().Destroy(host.gameObject());
  h.StepFrames(5);
  EXPECT_EQ(h.world().routines().activeCount(), 0u);
}

TEST_F(Routines, StartOnInactiveObjectIsRefusedWithAWarning) {
  testing::LogCapture logs(h.world().log());
  host.gameObject().SetActive(false);
  EXPECT_FALSE(host.StartRoutine(WaitThenNote(host, 0.1f, "x")).valid());
  EXPECT_TRUE(logs.Contains("not started", LogLevel::Warn));
}

TEST_F(Routines, StopOneRoutineKeepsTheOthers) {
  RoutineHandle a = host.StartRoutine(WaitThenNote(host, 0.1f, "a"));
  host.StartRoutine(WaitThenNote(host, 0.1f, "b"));
  host.StopRoutine(a);
  host.StopRoutine(a);  // stale: ignored
  h.StepFrames(2);
  EXPECT_THAT(host.log, ElementsAre("b"));
}

TEST_F(Routines, ARoutineMayStopItselfAndAwaitAChild) {
  auto child = [](Host& self) -> Routine {
    co_await NextFrame{};
    self.log.push_back("child");
  };
  auto parent = [child](Host& self) -> Routine {
    co_await child(self);
    self.log.push_back("parent");
    self.StopAllRoutines();
    co_await NextFrame{};
    self.log.push_back("never");
  };
  host.StartRoutine(parent(host));
  h.StepFrames(4);
  EXPECT_THAT(host.log, ElementsAre("child", "parent"));
  EXPECT_EQ(h.world().routines().activeCount(), 0u);
}

TEST_F(Routines, EarlierExpiryResumesFirstAndUntilChecksEachFrame) {
  host.StartRoutine(WaitThenNote(host, 0.4f, "slow"));
  host.StartRoutine(WaitThenNote(host, 0.1f, "fast"));
  int counter = 0;
  auto until = [](Host& self, int& c) -> Routine {
    co_await WaitUntil{[&c] { return c >= 2; }};
    self.log.push_back("until");
  };
  host.StartRoutine(until(host, counter));
  h.StepFrames(1);
  ++counter;
  h.StepFrames(1);
  ++counter;
  h.StepFrames(2);
  EXPECT_THAT(host.log, ElementsAre("fast", "until", "slow"));
}

TEST_F(Routines, ExceptionInsideARoutineIsReportedWithTheOwner) {
  testing::LogCapture logs(h.world().log());
  auto bad = [](Host&) -> Routine {
    co_await NextFrame{};
    throw MissingObject("ball");
  };
  host.StartRoutine(bad(host));
  h.StepFrames(2);
  EXPECT_EQ(h.world().errors().count(), 1u);
  EXPECT_TRUE(logs.Contains("routine of Host"));
  EXPECT_TRUE(logs.Contains("missing object: ball"));
}

TEST_F(Routines, FixedAndEndOfFrameWaits) {
  h.SetFrameDelta(0.04f);  // two fixed steps per frame
  auto fixed = [](Host& self) -> Routine {
    for (int i = 0; i < 3; ++i) {
      co_await WaitFixed{};
      self.log.push_back("fixed");
    }
  };
  auto end = [](Host& self) -> Routine {
    co_await WaitEndOfFrame{};
    self.log.push_back("end");
  };
  host.StartRoutine(fixed(host));
  host.StartRoutine(end(host));
  h.StepFrames(1);
  EXPECT_THAT(host.log, ElementsAre("fixed", "fixed", "end"));
}

}  // namespace
}  // namespace engine::test
