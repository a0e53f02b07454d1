// The observer's listeners allocate nothing while a match is recorded (the report must not
// change what it measures).

#include <gtest/gtest.h>

#include "engine/testing/alloc_counter.h"
#include "game/match/ball_script.h"
#include "game/match/kx_score.h"
#include "game/match/match_manager.h"
#include "game/scene/match_observer.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"
#include "tests/game/scene_support/scene_fixture.h"

namespace Korvath {
namespace {

TEST(MatchObserverAllocations, ListeningToPlayAllocatesNothing) {
  SceneFixture f;
  MatchObserver& observer = MatchObserver::Attach(f.world(), f.scene());
  f.KickOff();
  f.harness().StepFrames(30);
  BaseCharacter& knocked = f.character(TeamSide::Enemy, Role::Right);
  TeamManager& players = f.team(TeamSide::Player);

  engine::testing::AllocationCounter counter;
  for (int i = 0; i < 20; ++i) {
    observer.OnPlayerAction(SoccerAction::Pass);
    observer.OnEnemyAction(SoccerAction::Shoot);
    observer.OnPossession(i % 2 == 0 ? TeamSide::Player : TeamSide::Enemy);
    observer.OnKnocked(KnockKind::Stumble, KnockCause::Contact);
    observer.OnMatchStateChanged(MatchState::Playing);
  }
  knocked.Knocked.Raise(KnockKind::Fall, KnockCause::Tackle);
  players.SoccerActionMade.Raise(SoccerAction::Shoot);
  f.scene().score->AddScoreValue(TeamSide::Player, 1);  // a goal, recorded into reserved room
  counter.Stop();
  EXPECT_EQ(counter.count(), 0) << "first allocation: " << counter.firstSize() << " bytes";
  EXPECT_EQ(observer.current().goals.size(), 1u);
  EXPECT_EQ(observer.current().player.passes, 21);  // the kick-off pass and the twenty above
}

}  // namespace
}  // namespace Korvath
