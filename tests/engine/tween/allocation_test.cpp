// Running tweens must not allocate: counts every operator new while frames run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/tween/transform_tweens.h"
#include "tween_fixture.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Out of line so that the compiler does not pair a visible free() with a new-expression.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// Every plain form is replaced so that all of them pair with the free() above.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;
  }
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace engine::tween::test {
namespace {

struct Allocations : TweenTest {
  /// Allocations made by `fn`.
  template <class F>
  long Count(F&& fn) {
    allocations = 0;
    counting = true;
    fn();
    counting = false;
    return allocations.load();
  }
};

TEST_F(Allocations, SteadyStateTweeningDoesNotAllocate) {
  std::vector<GameObject*> movers;
  for (int i = 0; i < 200; ++i) movers.push_back(&world.CreateObject("Mover"));
  int completions = 0;
  float value = 0.0f;
  for (GameObject* m : movers) {
    DoMove(m->transform(), {1, 2, 3}, 100.0f).SetLoops(-1, LoopType::Yoyo).OnUpdate([&completions] {
      completions += 0;
    });
    DoPunchScale(m->transform(), {1, 1, 1}, 100.0f);
    DoJump(m->transform(), {5, 0, 0}, 1.0f, 3, 100.0f);
  }
  tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 100.0f);
  tweens.NewSequence()
      .Append(DoMoveX(transform, 1.0f, 0.3f))
      .AppendCallback([&completions] { ++completions; })
      .Append(DoMoveX(transform, 0.0f, 0.3f))
      .SetLoops(-1, LoopType::Yoyo);
  h.StepFrames(2);  // warm up: start values captured
  EXPECT_EQ(Count([&] { h.StepFrames(100); }), 0);
  EXPECT_EQ(tweens.activeCount(), 604u);
  EXPECT_GT(completions, 0);
}

TEST_F(Allocations, FinishedRecordsAreReusedByNewTweens) {
  // Each frame one short tween finishes and its completion starts the next one.
  std::function<void()> chain;
  int legs = 0;
  chain = [&] {
    ++legs;
    DoMove(transform, {static_cast<float>(legs), 0, 0}, 0.1f).OnComplete([&chain] { chain(); });
  };
  chain();
  h.StepFrames(10);  // warm up
  const std::size_t pool = tweens.poolSize();
  EXPECT_EQ(Count([&] { h.StepFrames(100); }), 0);
  EXPECT_EQ(tweens.poolSize(), pool);
  EXPECT_GE(legs, 50);
}

}  // namespace
}  // namespace engine::tween::test
