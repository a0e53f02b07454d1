// A match played by the autopilot on the assembled first scene allocates nothing in its steady
// frames (the match Playing before and after the frame, casting mode closed) once one match has
// warmed the pools: control changing hands, first catches by new characters, the cross-promotion
// box retrying every 5 s with no game service, the HUD's tweens.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/testing/alloc_counter.h"
#include "game/match/game.h"
#include "game/match/match_manager.h"
#include "game/player/player.h"
#include "game/scene/autopilot.h"
#include "tests/game/scene_support/scene_fixture.h"

namespace Korvath {
namespace {

TEST(SteadyFrameAllocations, AnAutopilotMatchAllocatesNothingOnceWarm) {
  SceneFixture f;
  Autopilot& pilot = Autopilot::Attach(f.world(), f.scene(), AutopilotSettings::Load(SceneFixture::ShippedDataDir()));
  pilot.Reseed(7);
  const Game& game = f.game();
  const auto playing = [&] { return game.state() == AGame::States::Playing; };
  const auto steady = [&] {
    return playing() && f.match().matchState() == MatchState::Playing && !f.player().castingPower;
  };
  const auto stepUntil = [&](const auto& condition) {
    for (int i = 0; i < 60 * 600 && !condition(); ++i) f.harness().StepFrames(1);
    ASSERT_TRUE(condition());
  };
  // Warm-up: one whole match, then back to the next one's kick-off.
  stepUntil(playing);
  stepUntil([&] { return !playing(); });
  stepUntil(playing);

  long steadyFrames = 0;
  long allocations = 0;
  std::size_t firstSize = 0;
  while (playing()) {
    const bool before = steady();
    engine::testing::AllocationCounter counter;
    f.harness().StepFrames(1);
    counter.Stop();
    if (!before || !steady()) continue;
    ++steadyFrames;
    if (counter.count() > 0 && allocations == 0) firstSize = counter.firstSize();
    allocations += counter.count();
  }
  EXPECT_GT(steadyFrames, 60 * 30) << "a match of at least half a minute of play";
  EXPECT_EQ(allocations, 0) << "over " << steadyFrames << " steady frames; first allocation " << firstSize
                            << " bytes (bench_headless_match with SHURIKEN_ALLOC_STACKS=1 names the call sites)";
}

}  // namespace
}  // namespace Korvath
