// Steady animator playback allocates nothing: parameters set by name and id, transitions,
// cross-fades, triggers and events, counted with the shared counting allocator.
#include <gtest/gtest.h>

#include <vector>

#include "animator_fixture.h"
#include "engine/testing/alloc_counter.h"

namespace engine::animation_test {
namespace {

/// Hears every operation of the test controller's clips and only counts them.
struct CountingReceiver : Component {
  explicit CountingReceiver(int& counter) : heard(counter) {}
  void Awake() override {
    for (const char* op : {"Step", "Release", "Follow", "Fell", "Breathe"}) Expose(op, [this] { ++heard; });
  }
  int& heard;
};

TEST(AnimatorAllocations, SteadyPlaybackAllocatesNothing) {
  engine::testing::Harness h{1, 1.0f / 60.0f};
  World& world = h.world();
  int heard = 0;
  std::vector<Animator*> animators;
  for (int i = 0; i < 8; ++i) {
    GameObject& character = world.CreateObject("Character");
    character.AddComponent<CountingReceiver>(heard);
    animators.push_back(&character.AddComponent<Animator>(TestController()));
  }
  animators[0]->SetUpdateMode(AnimatorUpdateMode::Unscaled);
  const int runSpeed = Animator::StringToHash("RunSpeed");
  int stateChanges = 0;
  std::vector<int> lastState(animators.size(), -1);
  auto frame = [&](int f) {
    for (int i = 0; i < static_cast<int>(animators.size()); ++i) {
      Animator& a = *animators[i];
      a.SetBool("IsRunning", (f / 40 + i) % 3 != 0);
      a.SetFloat(runSpeed, 1.0f + 0.25f * static_cast<float>(i));
      a.SetInteger("Jutsu", (f / 90 + i) % 4 == 3 ? 2 : 0);
      if (f % 50 == i) a.SetTrigger("Shoot");
      if (f % 70 == i) a.SetTrigger(Animator::StringToHash("Fall"));
      if (f % 25 == i) a.SetTrigger("Pass");
      if (a.currentStateIndex() != lastState[i]) ++stateChanges;
      lastState[i] = a.currentStateIndex();
    }
    h.StepFrames(1);
  };
  for (int f = 0; f < 300; ++f) frame(f);  // warm up: every path taken once
  const int heardBefore = heard;
  stateChanges = 0;

  engine::testing::AllocationCounter counter;
  for (int f = 300; f < 1500; ++f) frame(f);
  counter.Stop();
  EXPECT_EQ(counter.count(), 0) << "first allocation: " << counter.firstSize() << " bytes";
  EXPECT_GT(heard - heardBefore, 300);  // the scenario really plays: about 500 events, 450 state changes
  EXPECT_GT(stateChanges, 200);
  EXPECT_EQ(world.errors().count(), 0u);
}

}  // namespace
}  // namespace engine::animation_test
