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
  h.world().time().SetTimeScale(1.0f);  // suspended, not lost: it fires once time runs again
  h.StepFrames(1);
  EXPECT_EQ(calls, 3);
  h.StepFrames(10);
  EXPECT_EQ(calls, 3);
  EXPECT_THROW(host.Invoke("Nope", 1.0f), MissingKey);
}

// Every wait kind, each due on the first frame after it starts.
enum class Kind { Seconds, Realtime, NextFrame, Fixed, EndOfFrame, Until };
constexpr Kind kAllKinds[] = {Kind::Seconds, Kind::Realtime,   Kind::NextFrame,
                              Kind::Fixed,   Kind::EndOfFrame, Kind::Until};
const char* KindName(Kind kind) {
  constexpr const char* names[] = {"seconds", "realtime", "next frame", "fixed", "end of frame", "until"};
  return names[static_cast<int>(kind)];
}

// Notes into a journal outside the owner, which may be gone by then.
Routine WaitThenNote(std::vector<std::string>& journal, Kind kind, float seconds) {
  switch (kind) {
    case Kind::Seconds:
      co_await WaitSeconds{seconds};
      break;
    case Kind::Realtime:
      co_await WaitRealtime{seconds};
      break;
    case Kind::NextFrame:
      co_await NextFrame{};
      break;
    case Kind::Fixed:
      co_await WaitFixed{};
      break;
    case Kind::EndOfFrame:
      co_await WaitEndOfFrame{};
      break;
    case Kind::Until:
      co_await WaitUntil{[] { return true; }};
      break;
  }
  journal.push_back("ran");
}

// Asks for the destroy of `target` from its Update, before the frame's routine pass.
struct Assassin : Component {
  Component* target = nullptr;
  void Update() override {
    if (target) world().Destroy(*target);
    target = nullptr;
  }
};

// Each row takes a fresh component with a wait that the next frame would resume, loses the
// owner in its own way and checks that the wait never resumes, not even in the frame in which
// the loss happens.
TEST(RoutineOwner, LosingTheOwnerDropsItsPendingWaits) {
  enum class Loss { DestroyAsked, ObjectDestroyAsked, DestroyAskedInUpdate, Deactivated, Disabled, Stopped };
  struct Case {
    const char* what;
    Loss loss;
  };
  const Case cases[] = {
      {"destroy asked", Loss::DestroyAsked},
      {"object's destroy asked", Loss::ObjectDestroyAsked},
      {"destroy asked earlier in the frame", Loss::DestroyAskedInUpdate},
      {"object deactivated and activated again", Loss::Deactivated},
      {"component disabled and enabled again", Loss::Disabled},
      {"all routines stopped", Loss::Stopped},
  };
  for (const Case& c : cases) {
    for (const Kind kind : kAllKinds) {
      // The fixed step comes before Update: a destroy asked in Update cannot stop it this frame.
      if (c.loss == Loss::DestroyAskedInUpdate && kind == Kind::Fixed) continue;
      SCOPED_TRACE(::testing::Message() << c.what << ", " << KindName(kind) << " wait");
      testing::Harness h{1, 0.1f};
      Host& host = h.world().CreateObject("Host").AddComponent<Host>();
      Assassin& assassin = h.world().CreateObject("Assassin").AddComponent<Assassin>();
      h.StepFrames(1);  // both started
      std::vector<std::string> journal;
      host.StartRoutine(WaitThenNote(journal, kind, 0.1f));
      ASSERT_EQ(h.world().routines().CountOwnedBy(host), 1u);
      switch (c.loss) {
        case Loss::DestroyAsked:
          h.world().Destroy(host);
          break;
        case Loss::ObjectDestroyAsked:
          h.world().Destroy(host.gameObject());
          break;
        case Loss::DestroyAskedInUpdate:
          assassin.target = &host;
          break;
        case Loss::Deactivated:
          host.gameObject().SetActive(false);
          host.gameObject().SetActive(true);
          break;
        case Loss::Disabled:
          host.SetEnabled(false);
          host.SetEnabled(true);
          break;
        case Loss::Stopped:
          host.StopAllRoutines();
          break;
      }
      h.StepFrames(1);
      EXPECT_TRUE(journal.empty()) << "resumed in the frame of the loss";
      h.StepFrames(5);
      EXPECT_TRUE(journal.empty());
      EXPECT_EQ(h.world().routines().activeCount(), 0u);
      EXPECT_EQ(h.world().errors().count(), 0u);
    }
  }
}

TEST(RoutineOwner, StartingOnALostOwnerIsRefusedWithAWarning) {
  struct Case {
    const char* what;
    void (*lose)(World&, Host&);
  };
  const Case cases[] = {
      {"object inactive", [](World&, Host& host) { host.gameObject().SetActive(false); }},
      {"component disabled", [](World&, Host& host) { host.SetEnabled(false); }},
      {"destroy asked", [](World& world, Host& host) { world.Destroy(host); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::Harness h;
    testing::LogCapture logs(h.world().log());
    Host& host = h.world().CreateObject("Host").AddComponent<Host>();
    c.lose(h.world(), host);
    EXPECT_FALSE(host.StartRoutine(WaitThenNote(host, 0.1f, "x")).valid());
    EXPECT_EQ(h.world().routines().activeCount(), 0u);
    EXPECT_TRUE(logs.Contains("routine of Host", LogLevel::Warn));
    EXPECT_TRUE(logs.Contains("not started", LogLevel::Warn));
  }
}

TEST_F(Routines, StopOneRoutineKeepsTheOthers) {
  RoutineHandle a = host.StartRoutine(WaitThenNote(host, 0.1f, "a"));
  host.StartRoutine(WaitThenNote(host, 0.1f, "b"));
  host.StopRoutine(a);
  host.StopRoutine(a);  // stale: ignored
  h.StepFrames(2);
  EXPECT_THAT(host.log, ElementsAre("b"));
}

Routine Child(Host& self) {
  co_await NextFrame{};
  self.log.push_back("child");
}

Routine ParentThatStopsItself(Host& self) {
  co_await Child(self);
  self.log.push_back("parent");
  self.StopAllRoutines();
  co_await NextFrame{};
  self.log.push_back("never");
}

TEST_F(Routines, ARoutineMayStopItselfAndAwaitAChild) {
  host.StartRoutine(ParentThatStopsItself(host));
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

// Waits that expire in the same frame resume earliest expiry first, whatever order they began
// in; equal expiries keep their start order.
TEST_F(Routines, WaitsDueInOneFrameResumeEarliestExpiryFirst) {
  struct Wait {
    Kind kind;
    float seconds;
    const char* note;
  };
  struct Case {
    const char* what;
    std::vector<Wait> waits;  // in start order
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"scaled", {{Kind::Seconds, 0.25f, "late"}, {Kind::Seconds, 0.15f, "early"}}, {"early", "late"}},
      {"real time", {{Kind::Realtime, 0.29f, "late"}, {Kind::Realtime, 0.01f, "early"}}, {"early", "late"}},
      {"three scaled",
       {{Kind::Seconds, 0.2f, "b"}, {Kind::Seconds, 0.3f, "c"}, {Kind::Seconds, 0.1f, "a"}},
       {"a", "b", "c"}},
      {"equal", {{Kind::Seconds, 0.2f, "first"}, {Kind::Seconds, 0.2f, "second"}}, {"first", "second"}},
  };
  auto note = [](Host& self, Kind kind, float seconds, const char* text) -> Routine {
    if (kind == Kind::Seconds) {
      co_await WaitSeconds{seconds};
    } else {
      co_await WaitRealtime{seconds};
    }
    self.log.push_back(text);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.log.clear();
    for (const Wait& w : c.waits) host.StartRoutine(note(host, w.kind, w.seconds, w.note));
    h.world().Frame(0.3f);  // every wait is due in this one frame
    EXPECT_EQ(host.log, c.expected);
  }
}

// A routine started while another resumes may take the slot of one that was stopped in the
// same pass, which was already found due: the newcomer still waits for the next frame.
Routine WaitOnce(Kind kind) {
  switch (kind) {
    case Kind::Seconds:
      co_await WaitSeconds{0.1f};
      break;
    case Kind::EndOfFrame:
      co_await WaitEndOfFrame{};
      break;
    default:
      co_await NextFrame{};
      break;
  }
}

struct SlotTaker {
  Kind kind;
  RoutineHandle victim;
  std::uint64_t takerFrame = 0;
  std::uint64_t newcomerFrame = 0;
  bool victimRan = false;
};

Routine Newcomer(Host& host, SlotTaker& s) {
  co_await WaitOnce(s.kind == Kind::Seconds ? Kind::NextFrame : s.kind);
  s.newcomerFrame = host.world().time().frameCount();
}

Routine Taker(Host& host, SlotTaker& s) {
  co_await WaitOnce(s.kind);
  s.takerFrame = host.world().time().frameCount();
  host.StopRoutine(s.victim);
  host.StartRoutine(Newcomer(host, s));
}

Routine Victim(SlotTaker& s) {
  co_await WaitOnce(s.kind);
  s.victimRan = true;
}

TEST(RoutineTiming, ARoutineStartedInTheSlotOfAStoppedDueOneWaitsForTheNextFrame) {
  for (const Kind kind : {Kind::Seconds, Kind::NextFrame, Kind::EndOfFrame}) {
    SCOPED_TRACE(KindName(kind));
    testing::Harness h{1, 0.1f};
    Host& host = h.world().CreateObject("Host").AddComponent<Host>();
    SlotTaker s{kind, {}};
    host.StartRoutine(Taker(host, s));
    s.victim = host.StartRoutine(Victim(s));
    h.StepFrames(3);
    ASSERT_NE(s.takerFrame, 0u);
    EXPECT_FALSE(s.victimRan);
    EXPECT_EQ(s.newcomerFrame, s.takerFrame + 1);
  }
}

// Started during a frame, before that frame's routine pass, a wait that is already due still
// resumes only on the next frame; a fixed-step wait takes the next fixed step, and an
// end-of-frame wait ends the frame it began in.
TEST(RoutineTiming, WaitsBegunInAFrameResumeOnTheNextFrameUnlessTheyWaitForItsEnd) {
  struct Starter : Component {
    Kind kind = Kind::Seconds;
    bool fromFixed = false;
    bool started = false;
    std::uint64_t startFrame = 0;
    std::uint64_t startStep = 0;
    std::vector<std::uint64_t> resumed;  // frames
    std::uint64_t resumedStep = 0;
    static Routine Body(Starter& self, Kind kind) {
      switch (kind) {
        case Kind::Seconds:
          co_await WaitSeconds{0.0f};
          break;
        case Kind::Realtime:
          co_await WaitRealtime{0.0f};
          break;
        case Kind::NextFrame:
          co_await NextFrame{};
          break;
        case Kind::Fixed:
          co_await WaitFixed{};
          break;
        case Kind::EndOfFrame:
          co_await WaitEndOfFrame{};
          break;
        case Kind::Until:
          co_await WaitUntil{[] { return true; }};
          break;
      }
      self.resumed.push_back(self.world().time().frameCount());
      self.resumedStep = self.world().time().fixedStepCount();
    }
    void Begin() {
      if (started) return;
      started = true;
      startFrame = world().time().frameCount();
      startStep = world().time().fixedStepCount();
      StartRoutine(Body(*this, kind));
    }
    void FixedUpdate() override {
      if (fromFixed) Begin();
    }
    void Update() override {
      if (!fromFixed) Begin();
    }
  };
  for (const bool fromFixed : {false, true}) {
    for (const Kind kind : kAllKinds) {
      SCOPED_TRACE(::testing::Message() << KindName(kind) << (fromFixed ? " from FixedUpdate" : " from Update"));
      testing::Harness h{1, 0.02f};  // one fixed step per frame
      Starter& starter = h.world().CreateObject("Starter").AddComponent<Starter>();
      starter.kind = kind;
      starter.fromFixed = fromFixed;
      h.StepFrames(4);
      ASSERT_TRUE(starter.started);
      const std::uint64_t frame = starter.startFrame + (kind == Kind::EndOfFrame ? 0 : 1);
      EXPECT_EQ(starter.resumed, std::vector<std::uint64_t>{frame});
      if (kind == Kind::Fixed) {
        EXPECT_EQ(starter.resumedStep, starter.startStep + 1);
      }
    }
  }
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
