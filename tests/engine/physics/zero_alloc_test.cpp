// Steady play allocates nothing: after a warm-up, 1000 frames of the physics benchmark scene
// make no call to operator new and no Bullet allocation. Its own program, since it replaces the
// global operator new.

#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/bench_physics/match_scene.h"
#include "engine/testing/harness.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> newCalls{0};
std::atomic<long> bulletCalls{0};
std::atomic<std::size_t> firstNewSize{0};

void* Allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) {
    if (newCalls.fetch_add(1) == 0) firstNewSize = size;
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  if (counting.load(std::memory_order_relaxed)) newCalls.fetch_add(1);
  const auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

void* BulletAlloc(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) bulletCalls.fetch_add(1);
  return std::malloc(size);
}
void BulletFree(void* p) { std::free(p); }

// Bullet's allocator is routed here before any Bullet object exists.
const bool bulletHooked = [] {
  btAlignedAllocSetCustom(BulletAlloc, BulletFree);
  return true;
}();

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

TEST(ZeroAllocation, SteadyFramesOfTheBenchSceneAllocateNothing) {
  ASSERT_TRUE(bulletHooked);
  engine::testing::Harness h(1, 1.0f / 60.0f);
  bench::MatchScene scene(h.world());
  h.StepFrames(300);
  const bench::ContactTotals before = scene.totals();

  newCalls = 0;
  bulletCalls = 0;
  counting = true;
  h.StepFrames(1000);
  counting = false;

  EXPECT_EQ(newCalls.load(), 0) << "first operator new of " << firstNewSize.load() << " bytes";
  EXPECT_EQ(bulletCalls.load(), 0);
  // The frames did real work: contacts came and went.
  const bench::ContactTotals& after = scene.totals();
  EXPECT_GT(after.triggerEnter, before.triggerEnter);
  EXPECT_GT(after.triggerExit, before.triggerExit);
  EXPECT_GT(after.collisionEnter, before.collisionEnter);
  EXPECT_EQ(h.world().errors().count(), 0u);
}

// A component that keeps routines of every wait kind cycling, as spells and controllers do.
class Pulse : public engine::Component {
 public:
  int beats = 0;

 protected:
  void Start() override {
    StartRoutine(Beat(*this));
    StartRoutine(Watch(*this));
  }
  static engine::Routine Beat(Pulse& self) {
    for (;;) {
      co_await engine::WaitSeconds{0.1f};
      co_await engine::WaitRealtime{0.05f};
      co_await engine::WaitFixed{};
      co_await engine::WaitEndOfFrame{};
      ++self.beats;
    }
  }
  static engine::Routine Watch(Pulse& self) {
    for (;;) {
      const int seen = self.beats;
      co_await engine::WaitUntil{[&self, seen] { return self.beats > seen; }};
      co_await engine::NextFrame{};
    }
  }
};

TEST(ZeroAllocation, RunningRoutinesAllocateNothing) {
  engine::testing::Harness h(1, 1.0f / 60.0f);
  Pulse& pulse = h.world().CreateObject("Pulse").AddComponent<Pulse>();
  h.StepFrames(120);
  const int before = pulse.beats;
  newCalls = 0;
  counting = true;
  h.StepFrames(1000);
  counting = false;
  EXPECT_EQ(newCalls.load(), 0) << "first operator new of " << firstNewSize.load() << " bytes";
  EXPECT_GT(pulse.beats, before + 50);
  EXPECT_EQ(h.world().errors().count(), 0u);
}

TEST(ZeroAllocation, TheCounterSeesAllocations) {
  newCalls = 0;
  bulletCalls = 0;
  counting = true;
  auto* probe = new int(7);
  void* raw = btAlignedAlloc(64, 16);
  counting = false;
  btAlignedFree(raw);
  delete probe;
  EXPECT_EQ(newCalls.load(), 1);
  EXPECT_EQ(bulletCalls.load(), 1);
}

}  // namespace
