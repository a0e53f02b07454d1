// Running tweens must not allocate: counts every allocation while frames run.
#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/alloc_counter.h"
#include "engine/tween/transform_tweens.h"
#include "tween_fixture.h"

namespace engine::tween::test {
namespace {

struct Allocations : TweenTest {
  /// Allocations made by `fn`.
  template <class F>
  long Count(F&& fn) {
    engine::testing::AllocationCounter allocations;
    fn();
    return allocations.count();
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
