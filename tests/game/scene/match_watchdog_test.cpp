// The watchdog of headless runs: a stall is reported once, as one World error, after its limit of
// game time without a state or possession change; any progress starts the count again; a pause
// that never ends is caught in real seconds.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/match/ball_script.h"
#include "game/match/match_manager.h"
#include "game/scene/match_watchdog.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"
#include "tests/game/scene_support/scene_fixture.h"

namespace Korvath {
namespace {

constexpr float kLimit = 10.0f;

struct Watched {
  SceneFixture fixture;
  MatchWatchdog& watchdog;
  int stalled = 0;

  explicit Watched(SceneFixtureOptions options = {})
      : fixture(options), watchdog(MatchWatchdog::Attach(fixture.world(), fixture.scene(), kLimit)) {
    watchdog.Stalled.Add(&watchdog, std::function<void()>([this] { ++stalled; }));
  }
};

TEST(MatchWatchdog, AStallIsOneErrorAfterTheLimitAndProgressStartsTheCountAgain) {
  Watched w;
  SceneFixture& f = w.fixture;
  f.Start();  // at Home; nobody presses Play
  const std::uint64_t errorsAtHome = f.errorCount();
  f.harness().StepSeconds(kLimit - 0.5f);
  EXPECT_EQ(w.stalled, 0);
  f.harness().StepSeconds(1.0f);
  EXPECT_EQ(w.stalled, 1);
  EXPECT_EQ(f.errorCount(), errorsAtHome + 1);
  EXPECT_NE(f.ErrorText().find("no progress for 10 game seconds (game state Home, match state Start)"),
            std::string::npos)
      << f.ErrorText();
  f.harness().StepSeconds(3.0f * kLimit);
  EXPECT_EQ(w.stalled, 1) << "one report per stall";

  // Play: the game and match states change; the kick-off then waits for a pass.
  f.Press("MenuHome/BPlay");
  f.harness().StepSeconds(kLimit - 0.5f);
  EXPECT_EQ(w.stalled, 1);
  f.match().CheckIfEngagement();  // Playing
  for (TeamSide side : {TeamSide::Player, TeamSide::Enemy}) {
    for (Role role : {Role::Left, Role::Center, Role::Right}) {
      f.character(side, role).automaticController()->SetEnabled(false);
    }
  }
  f.harness().StepSeconds(kLimit - 0.5f);
  EXPECT_EQ(w.stalled, 1);
  f.ball().CatchBy(&f.character(TeamSide::Enemy, Role::Left));  // a change of possession
  f.harness().StepSeconds(kLimit - 0.5f);
  EXPECT_EQ(w.stalled, 1);
  f.harness().StepSeconds(1.0f);
  EXPECT_EQ(w.stalled, 2);
  EXPECT_EQ(w.watchdog.stalls(), 2);
}

TEST(MatchWatchdog, TimeCountsInGameSecondsAndInRealSecondsWhilePaused) {
  struct Case {
    const char* name;
    float timeScale;
    bool paused;
    float realSecondsToStall;
  };
  const Case cases[] = {
      {"normal time", 1.0f, false, kLimit},
      {"slow motion stretches the limit", 0.5f, false, 2.0f * kLimit},
      {"a pause that never ends", 1.0f, true, kLimit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Watched w;
    SceneFixture& f = w.fixture;
    f.Start();
    f.world().time().SetTimeScale(c.timeScale);
    if (c.paused) f.world().time().AddPauseHold(&w);
    f.harness().StepSeconds(c.realSecondsToStall - 0.5f);
    EXPECT_EQ(w.stalled, 0);
    f.harness().StepSeconds(1.0f);
    EXPECT_EQ(w.stalled, 1);
  }
}

}  // namespace
}  // namespace Korvath
