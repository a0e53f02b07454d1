// Routines in steady play allocate nothing: waiting, resuming, starting new ones and by-name
// calls with a delay all reuse recycled coroutine frames and scheduler slots. Its own program,
// since it links the counting allocator.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/harness.h"

namespace engine::test {
namespace {

using engine::testing::AllocationCounter;

// Keeps routines of every wait kind cycling, as spells and controllers do, and every frame
// starts short-lived routines and a by-name call with a delay.
class Busy : public Component {
 public:
  int beats = 0;
  int finished = 0;
  int ticks = 0;

 protected:
  void Awake() override {
    Expose("Tick", [this] { ++ticks; });
  }
  void Start() override {
    StartRoutine(Beat(*this));
    StartRoutine(Watch(*this));
  }
  void Update() override {
    StartRoutine(Short(*this, 0.05f));
    StartRoutine(Realtime(*this));
    Invoke("Tick", 0.03f);
  }

 private:
  static Routine Beat(Busy& self) {
    for (;;) {
      co_await WaitSeconds{0.1f};
      co_await WaitRealtime{0.05f};
      co_await WaitFixed{};
      co_await WaitEndOfFrame{};
      ++self.beats;
    }
  }
  static Routine Watch(Busy& self) {
    for (;;) {
      const int seen = self.beats;
      co_await WaitUntil{[&self, seen] { return self.beats > seen; }};
      co_await NextFrame{};
    }
  }
  static Routine Short(Busy& self, float seconds) {
    co_await WaitSeconds{seconds};
    co_await Nested(self);
  }
  static Routine Nested(Busy& self) {
    co_await NextFrame{};
    ++self.finished;
  }
  static Routine Realtime(Busy& self) {
    co_await WaitRealtime{0.02f};
    co_await WaitEndOfFrame{};
    ++self.finished;
  }
};

TEST(RoutineAllocation, SteadyPlayWithNewRoutinesEveryFrameAllocatesNothing) {
  engine::testing::Harness h(1, 1.0f / 60.0f);
  Busy& busy = h.world().CreateObject("Busy").AddComponent<Busy>();
  h.StepFrames(120);  // warm-up: frames recycled, scheduler slots grown
  const int beats = busy.beats;
  const int finished = busy.finished;
  const int ticks = busy.ticks;

  AllocationCounter allocations;
  h.StepFrames(1000);
  allocations.Stop();

  EXPECT_EQ(allocations.count(), 0) << "first allocation of " << allocations.firstSize() << " bytes";
  // The frames did the work: 2 short routines and one call started and finished per frame.
  EXPECT_GT(busy.beats, beats + 50);
  EXPECT_GE(busy.finished - finished, 1990);
  EXPECT_GE(busy.ticks - ticks, 995);
  EXPECT_EQ(h.world().errors().count(), 0u);
}

// Timers started by events (a stumble, a fall, a kick mark) pile up in busy moments: a crowd of
// routines larger than any before must still find scheduler records and coroutine frames.
class Timers : public Component {
 public:
  int fired = 0;

  void StartTimers(int count) {
    for (int i = 0; i < count; ++i) StartRoutine(After(*this, 0.1f + 0.01f * static_cast<float>(i)));
  }

 private:
  static Routine After(Timers& self, float seconds) {
    co_await WaitSeconds{seconds};
    ++self.fired;
  }
};

TEST(RoutineAllocation, APeakOfRoutinesLargerThanAnyBeforeAllocatesNothing) {
  engine::testing::Harness h(1, 1.0f / 60.0f);
  Timers& timers = h.world().CreateObject("Timers").AddComponent<Timers>();
  timers.StartTimers(2);  // warm-up: two at once at most
  h.StepSeconds(1.0f);
  ASSERT_EQ(timers.fired, 2);

  for (const int crowd : {12, 24}) {
    SCOPED_TRACE(crowd);
    AllocationCounter allocations;
    timers.StartTimers(crowd);
    h.StepSeconds(1.0f);
    allocations.Stop();
    EXPECT_EQ(allocations.count(), 0) << "first allocation of " << allocations.firstSize() << " bytes";
  }
  EXPECT_EQ(timers.fired, 2 + 12 + 24);
}

}  // namespace
}  // namespace engine::test
