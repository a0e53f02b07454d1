// Steady play allocates nothing: after a warm-up, 1000 frames of the physics benchmark scene
// make no allocation of any kind (operator new, malloc, Bullet). Its own program, since it links
// the counting allocator.

#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

#include "engine/testing/alloc_counter.h"
#include "engine/testing/harness.h"
#include "engine/testing/physics/bullet_alloc_hook.h"
#include "engine/testing/physics/match_scene.h"

namespace {

using engine::testing::AllocationCounter;

// Bullet's allocator is routed through the counter before any Bullet object exists.
const bool bulletHooked = engine::testing::HookBulletAllocator();

TEST(ZeroAllocation, SteadyFramesOfTheBenchSceneAllocateNothing) {
  ASSERT_TRUE(bulletHooked);
  engine::testing::Harness h(1, 1.0f / 60.0f);
  bench::MatchScene scene(h.world());
  h.StepFrames(300);
  const bench::ContactTotals before = scene.totals();

  AllocationCounter allocations;
  h.StepFrames(1000);
  allocations.Stop();

  EXPECT_EQ(allocations.count(), 0) << "first allocation of " << allocations.firstSize() << " bytes";
  // The frames did real work: contacts came and went.
  const bench::ContactTotals& after = scene.totals();
  EXPECT_GT(after.triggerEnter, before.triggerEnter);
  EXPECT_GT(after.triggerExit, before.triggerExit);
  EXPECT_GT(after.collisionEnter, before.collisionEnter);
  EXPECT_EQ(h.world().errors().count(), 0u);
}

// Keeps the compiler from eliding an allocation whose result is never used.
template <class T>
T* Escape(T* pointer) {
  asm volatile("" : : "g"(pointer) : "memory");
  return pointer;
}

// The counter sees every allocation form the zero-allocation tests rely on.
TEST(ZeroAllocation, TheCounterSeesEveryAllocationForm) {
  struct alignas(64) Wide {
    char bytes[64];
  };
  struct Row {
    const char* form;
    void (*allocate)();
    bool needsMalloc;
  };
  const Row rows[] = {
      {"new", [] { delete Escape(new int(7)); }, false},
      {"new[]", [] { delete[] Escape(new int[3]); }, false},
      {"nothrow new", [] { delete Escape(new (std::nothrow) int(7)); }, false},
      {"aligned new", [] { delete Escape(new Wide); }, false},
      {"aligned new[]", [] { delete[] Escape(new Wide[2]); }, false},
      {"Bullet", [] { btAlignedFree(Escape(btAlignedAlloc(64, 16))); }, false},
      {"malloc", [] { std::free(Escape(std::malloc(24))); }, true},
      {"calloc", [] { std::free(Escape(std::calloc(3, 8))); }, true},
      {"realloc", [] { std::free(Escape(std::realloc(nullptr, 40))); }, true},
      {"aligned_alloc", [] { std::free(Escape(std::aligned_alloc(64, 128))); }, true},
  };
  ASSERT_TRUE(bulletHooked);
  for (const Row& row : rows) {
    if (row.needsMalloc && !engine::testing::CountsMalloc()) continue;
    AllocationCounter allocations;
    row.allocate();
    allocations.Stop();
    EXPECT_EQ(allocations.count(), 1) << row.form;
    EXPECT_GT(allocations.firstSize(), 0u) << row.form;
  }
}

}  // namespace
