// Delayed calls in steady play allocate nothing: scheduling one reuses a recycled coroutine
// frame, and a small action fits inside its std::function. Its own program, since it links the
// counting allocator.

#include <gtest/gtest.h>

#include "engine/testing/alloc_counter.h"
#include "engine/testing/harness.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {
namespace {

using engine::testing::AllocationCounter;

// Schedules a scaled and an unscaled call every frame, as kick-off delays and effects do.
class Scheduler : public KXBehaviour {
 public:
  int scaled = 0;
  int unscaled = 0;

 protected:
  void Update() override {
    InvokeCallback(0.05f, [this] { ++scaled; });
    InvokeCallback(
        0.02f, [this] { ++unscaled; }, true);
  }
};

TEST(InvokeCallbackAllocation, SchedulingAndRunningCallsAllocatesNothing) {
  engine::testing::Harness h(1, 1.0f / 60.0f);
  Scheduler& scheduler = h.world().CreateObject("Scheduler").AddComponent<Scheduler>();
  h.StepFrames(60);
  const int scaled = scheduler.scaled;
  const int unscaled = scheduler.unscaled;

  AllocationCounter allocations;
  h.StepFrames(1000);
  allocations.Stop();

  EXPECT_EQ(allocations.count(), 0) << "first allocation of " << allocations.firstSize() << " bytes";
  EXPECT_GE(scheduler.scaled - scaled, 995);
  EXPECT_GE(scheduler.unscaled - unscaled, 995);
  EXPECT_EQ(h.world().errors().count(), 0u);
}

}  // namespace
}  // namespace Korvath
