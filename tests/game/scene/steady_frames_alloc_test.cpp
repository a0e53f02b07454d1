// A match played by the autopilot on the assembled first scene allocates nothing again and again
// in its steady frames (the match Playing before and after the frame, casting mode closed, no
// spell cast in the last second: a spell's first cast of its kind may start the first routine of
// its frame size, and casting is counted after a warm-up of every spell in
// tests/game/player/spells) once a match has warmed it up: control changing hands, first catches by new characters, the
// cross-promotion box retrying every 5 s with no game service, the HUD's tweens. A pool reaching
// a new high-water mark (a routine frame, one of Bullet's arrays) allocates once at its call site
// and is let through; a call site that allocates twice is a steady source.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/testing/alloc_stacks.h"
#include "game/match/game.h"
#include "game/match/match_manager.h"
#include "game/player/player.h"
#include "game/scene/autopilot.h"
#include "game/services/analytics_manager.h"
#include "game/services/kx_manager.h"
#include "tests/game/scene_support/scene_fixture.h"

namespace Korvath {
namespace {

// With the desktop house-ad network the banner refreshes every 30 s of play: each refresh is a
// load, an impression and a paid record appended to the analytics session.
/// Scaled seconds after a cast that are the cast's own (its by-name call, its spell's start).
constexpr double kAfterCast = 1.0;

TEST(SteadyFrameAllocations, NoCallSiteAllocatesTwiceInAnAutopilotMatchOnceWarm) {
  struct Case {
    const char* name;
    bool adverts;
  };
  for (const Case c : {Case{"no advertising SDK", false}, Case{"house adverts, banner refreshing", true}}) {
    SCOPED_TRACE(c.name);
    SceneFixtureOptions options;
    options.adverts = c.adverts;
    SceneFixture f(options);
    Autopilot& pilot = Autopilot::Attach(f.world(), f.scene(), AutopilotSettings::Load(SceneFixture::ShippedDataDir()));
    pilot.Reseed(7);
    const Game& game = f.game();
    const auto playing = [&] { return game.state() == AGame::States::Playing; };
    int casts = 0;
    double lastCast = -1e9;
    const auto steady = [&] {
      if (pilot.taps().casts != casts) {
        casts = pilot.taps().casts;
        lastCast = f.world().time().time();
      }
      return playing() && f.match().matchState() == MatchState::Playing && !f.player().castingPower &&
             f.world().time().time() - lastCast > kAfterCast;
    };
    const auto stepUntil = [&](const auto& condition) {
      for (int i = 0; i < 60 * 600 && !condition(); ++i) f.harness().StepFrames(1);
      ASSERT_TRUE(condition());
    };
    ServiceKit::AnalyticsManager& analytics = *f.scene().services->analyticsManager();
    const auto bannerRecords = [&] { return analytics.GetSession().ads_banner.size(); };
    // Warm-up: one whole match, then the next one's kick-off.
    stepUntil(playing);
    stepUntil([&] { return !playing(); });
    stepUntil(playing);

    long steadyFrames = 0;
    std::size_t steadyBannerRecords = 0;
    engine::testing::AllocationStacks stacks;
    while (playing()) {
      const bool before = steady();
      const std::size_t recordsBefore = bannerRecords();
      stacks.Resume();
      f.harness().StepFrames(1);
      stacks.Pause();
      if (before && steady()) {
        ++steadyFrames;
        steadyBannerRecords += bannerRecords() - recordsBefore;
      } else {
        stacks.DiscardSinceResume();
      }
    }
    EXPECT_GT(steadyFrames, 60 * 30) << "a match of at least half a minute of play";
    if (c.adverts) {
      EXPECT_GE(steadyBannerRecords, 2u) << "banner refreshes paid during steady play";
    }
    EXPECT_EQ(stacks.unrecorded(), 0);
    const std::vector<engine::testing::AllocationStacks::Site> sites = stacks.Sites();
    const long busiest = sites.empty() ? 0 : sites.front().count;
    EXPECT_LE(busiest, 1) << "over " << steadyFrames << " steady frames:\n" << stacks.Report(5, 16);
  }
}

}  // namespace
}  // namespace Korvath
