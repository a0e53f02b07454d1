// The World's animator update: which animators advance, in which order, from which frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animator_fixture.h"
#include "engine/animation/animator_system.h"

namespace engine::animation_test {
namespace {

using AnimatorUpdate = AnimatorTest;

TEST_F(AnimatorUpdate, OnlyEnabledAnimatorsOnActiveObjectsAdvance) {
  Animator& disabled = world.CreateObject("Disabled").AddComponent<Animator>(TestController());
  disabled.SetEnabled(false);
  GameObject& parent = world.CreateObject("Parent");
  Animator& hidden = world.CreateObject("Hidden", &parent).AddComponent<Animator>(TestController());
  // Hidden is not switched off itself; an inactive parent is enough to hold its animator back.
  parent.SetActive(false);

  h.StepFrames(5);
  // A step is 0.1 s, so five steps play 0.5 s of the 2 s Idle clip, which is 0.25.
  EXPECT_NEAR(animator.normalizedTime(), 0.25, 1e-6);
  EXPECT_EQ(disabled.normalizedTime(), 0.0);
  EXPECT_EQ(hidden.normalizedTime(), 0.0);

  disabled.SetEnabled(true);
  parent.SetActive(true);
  h.StepFrames(5);
  EXPECT_NEAR(animator.normalizedTime(), 0.5, 1e-6);
  // Time spent disabled or hidden is not made up: these two show only the last five steps, not all
  // ten.
  EXPECT_NEAR(disabled.normalizedTime(), 0.25, 1e-6);
  EXPECT_NEAR(hidden.normalizedTime(), 0.25, 1e-6);
}

TEST_F(AnimatorUpdate, AnimatorsAdvanceInCreationOrder) {
  std::vector<std::string> order;
  // "First" is created inactive, so it wakes up after "Second"; its turn is still first.
  GameObject& first = world.CreateObject("First");
  // This has to come before the components are added, so that they wake only at SetActive(true)
  // below, after Second exists.
  first.SetActive(false);
  first.AddComponent<EventRecorder>(&order, true);
  first.AddComponent<Animator>(TestController());
  GameObject& second = world.CreateObject("Second");
  second.AddComponent<EventRecorder>(&order, true);
  second.AddComponent<Animator>(TestController());
  first.SetActive(true);

  h.StepFrames(10);  // both reach the Idle mark at 1 s in the same frame
  EXPECT_EQ(order, (Calls{"First:Breathe()", "Second:Breathe()"}));
}

/// Adds an animated child in the Update of frame `frame`.
struct Spawner : Component {
  explicit Spawner(std::uint64_t f) : frame(f) {}
  void Update() override {
    // The frame count equals the chosen frame just once, so a single object is spawned.
    if (world().time().frameCount() == frame)
      spawned = &world().CreateObject("Spawned").AddComponent<Animator>(TestController());
  }
  std::uint64_t frame;
  Animator* spawned = nullptr;
};

TEST_F(AnimatorUpdate, AnAnimatorAddedDuringAFrameStartsInTheNextOne) {
  Spawner& spawner = world.CreateObject("Spawner").AddComponent<Spawner>(3);
  h.StepFrames(3);
  ASSERT_NE(spawner.spawned, nullptr);
  // The animator was added during the third step and must not have advanced in that same step.
  EXPECT_EQ(spawner.spawned->normalizedTime(), 0.0);
  h.StepFrames(1);
  EXPECT_NEAR(spawner.spawned->normalizedTime(), 0.05, 1e-6);
}

TEST_F(AnimatorUpdate, DestroyedAnimatorsLeaveTheUpdate) {
  GameObject& doomed = world.CreateObject("Doomed");
  doomed.AddComponent<Animator>(TestController());
  h.StepFrames(1);
  AnimatorSystem& system = world.Get<AnimatorSystem>();
  // The fixture's own animator and the doomed one.
  EXPECT_EQ(system.animatorCount(), 2u);
  // The reference must not be used after this call.
  world.Destroy(doomed);
  h.StepFrames(2);
  EXPECT_EQ(system.animatorCount(), 1u);
  // Three steps of 0.05 each: the remaining animator did not skip a turn when the other left.
  EXPECT_NEAR(animator.normalizedTime(), 0.15, 1e-6);
}

}  // namespace
}  // namespace engine::animation_test
