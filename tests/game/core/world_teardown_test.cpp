#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {
namespace {

// Closing the game destroys its World: that is the application quitting, so the hook meant
// for destruction during play stays silent for every component.
TEST(WorldTeardown, DestroyingTheWorldNeverRunsOnDestroyNotQuitting) {
  struct Watch : KXBehaviour {
    int* calls;
    explicit Watch(int* c) : calls(c) {}
    void OnDestroyNotQuitting() override { ++*calls; }
  };
  int calls = 0;
  {
    engine::testing::Harness h;
    engine::GameObject& team = h.world().CreateObject("Team");
    team.AddComponent<Watch>(&calls);
    h.world().CreateObject("Character", &team).AddComponent<Watch>(&calls);
    h.world().CreateObject("Ball").AddComponent<Watch>(&calls);
    h.StepFrames(2);
  }
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace Korvath
