// The match observer on the assembled first scene: one record per finished match with what the
// report counts, nothing for an abandoned match, the longest stuck ball.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "game/core/a_ability_controller.h"
#include "game/match/ball_script.h"
#include "game/match/game.h"
#include "game/match/kx_score.h"
#include "game/match/kx_timer.h"
#include "game/match/match_manager.h"
#include "game/player/player.h"
#include "game/scene/match_observer.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"
#include "tests/game/scene_support/scene_fixture.h"

namespace Korvath {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

class SpellBook : public AAbilityController {
 public:
  void Cast(const glm::vec3& /*combination*/, BaseCharacter* /*baseCharacter*/) override {}
};

/// Scores one goal for `scorer` and waits for the kick-off that follows (unless it ended the match).
void Goal(SceneFixture& f, TeamSide scorer) {
  f.match().GoaledBy(scorer == TeamSide::Player ? TeamSide::Enemy : TeamSide::Player);
  if (f.match().matchState() == MatchState::End) return;
  f.harness().StepSeconds(4.1f);
  f.match().CheckIfEngagement();  // the human kick-off, when it is the human's
  f.harness().StepUntil([&] { return f.match().matchState() == MatchState::Playing; }, 400);
}

void StopComputerControl(SceneFixture& f) {
  for (TeamSide side : {TeamSide::Player, TeamSide::Enemy}) {
    for (Role role : {Role::Left, Role::Center, Role::Right}) {
      f.character(side, role).automaticController()->SetEnabled(false);
    }
  }
}

TEST(MatchObserver, ARecordCountsAWholeMatchUpToItsResult) {
  SceneFixture f;
  MatchObserver& observer = MatchObserver::Attach(f.world(), f.scene());
  int recorded = 0;
  auto& probe = f.world().CreateObject("Probe").AddComponent<SpellBook>();
  observer.MatchRecorded.Add(&probe, std::function<void(const MatchRecord&)>([&](const MatchRecord&) { ++recorded; }));
  f.Start();
  BaseCharacter& enemyLeft = f.character(TeamSide::Enemy, Role::Left);
  auto& spells = enemyLeft.gameObject().AddComponent<SpellBook>();
  enemyLeft.SetAbilityController(&spells);

  f.KickOff();  // the human's kick-off pass: one Player pass
  TeamManager& players = f.team(TeamSide::Player);
  TeamManager& enemies = f.team(TeamSide::Enemy);
  enemies.MakeSoccerAction(SoccerAction::Shoot);
  enemies.MakeSoccerAction(SoccerAction::Pass);
  players.MakeSoccerAction(SoccerAction::Contact);  // neither a pass nor a shot
  enemyLeft.Tackle();
  f.character(TeamSide::Player, Role::Right).Stumble(KnockCause::Contact);
  f.character(TeamSide::Player, Role::Right).Fall(KnockCause::Tackle);  // ignored: already down
  f.character(TeamSide::Player, Role::Left).Fall(KnockCause::Spell);
  spells.SpellCast.Raise("Fireball");
  spells.SpellCast.Raise("IceWall");
  spells.SpellCast.Raise("Fireball");

  // The kick-off pass set the ball free (no side yet): the first catch is no switch.
  f.ball().CatchBy(&f.character(TeamSide::Enemy, Role::Center));
  f.ball().CatchBy(&f.character(TeamSide::Enemy, Role::Right));    // Enemy → Enemy
  f.ball().CatchBy(&f.character(TeamSide::Player, Role::Center));  // Enemy → Player
  f.ball().CatchBy(&f.character(TeamSide::Enemy, Role::Center));   // Player → Enemy
  EXPECT_EQ(observer.current().possessionChanges, 2);

  f.harness().StepSeconds(2.0f);
  const float firstGoalClock = f.scene().timer->duration() - f.scene().timer->DurationLeft();
  Goal(f, TeamSide::Enemy);
  for (int i = 0; i < f.match().nbGoalsToWin; ++i) Goal(f, TeamSide::Player);
  ASSERT_EQ(f.game().state(), AGame::States::Win);

  ASSERT_EQ(observer.records().size(), 1u);
  EXPECT_EQ(recorded, 1);
  const MatchRecord& r = observer.records()[0];
  EXPECT_TRUE(r.finished);
  EXPECT_TRUE(r.won);
  EXPECT_EQ(r.level, 1);
  EXPECT_EQ(r.map, 0);
  EXPECT_EQ(r.scorePlayer, 5);
  EXPECT_EQ(r.scoreEnemy, 1);
  ASSERT_EQ(r.goals.size(), 6u);
  EXPECT_EQ(r.goals[0].side, TeamSide::Enemy);
  EXPECT_NEAR(r.goals[0].clock, firstGoalClock, 0.05f);
  for (std::size_t i = 1; i < r.goals.size(); ++i) {
    EXPECT_EQ(r.goals[i].side, TeamSide::Player);
    EXPECT_GE(r.goals[i].clock, r.goals[i - 1].clock);
  }
  EXPECT_FALSE(r.halfTime);
  EXPECT_GE(r.player.passes, 1);
  EXPECT_GE(r.enemy.passes, 1);
  EXPECT_GE(r.enemy.shots, 1);
  EXPECT_GE(r.enemy.tackles, 1);
  EXPECT_EQ(r.knockdownsBy(KnockCause::Spell), 1);
  EXPECT_GE(r.knockdownsBy(KnockCause::Contact), 1);
  EXPECT_THAT(r.spells, ElementsAre(Pair("Fireball", 2), Pair("IceWall", 1)));
  EXPECT_GE(r.possessionChanges, 2);
  EXPECT_GT(r.frames, 0);
  EXPECT_GT(r.gameSeconds, 20.0);
  EXPECT_EQ(f.errorCount(), 0u) << f.ErrorText();
}

TEST(MatchObserver, OnlyWhatHappensInTheRecordedMatchCounts) {
  SceneFixture f;
  MatchObserver& observer = MatchObserver::Attach(f.world(), f.scene());
  f.Start();
  f.team(TeamSide::Enemy).MakeSoccerAction(SoccerAction::Shoot);  // at Home: no match yet
  f.KickOff();
  f.team(TeamSide::Enemy).MakeSoccerAction(SoccerAction::Shoot);
  f.Press("MenuGame/BBack");  // abandoned: never recorded
  EXPECT_THAT(observer.records(), IsEmpty());

  f.Press("MenuHome/BPlay");
  f.harness().StepFrames(1);
  f.match().CheckIfEngagement();
  f.match().alreadyHalfTimeHappened = true;
  f.scene().timer->SetDurationLeft(0.1f);
  ASSERT_TRUE(f.harness().StepUntil([&] { return f.game().state() == AGame::States::Lose; }, 30));
  ASSERT_EQ(observer.records().size(), 1u);
  const MatchRecord& r = observer.records()[0];
  EXPECT_FALSE(r.won);
  EXPECT_EQ(r.enemy.shots, 0);
  EXPECT_EQ(r.player.passes, 0);  // this match's kick-off was not a pass
  EXPECT_EQ(r.scorePlayer, 0);
  EXPECT_EQ(r.scoreEnemy, 0);
  EXPECT_THAT(r.goals, IsEmpty());
  EXPECT_EQ(r.knockdownTotal(), 0);
}

TEST(MatchObserver, TheLongestStuckBallIsTheLongestStillSpanInPlayWithoutAPossessionEvent) {
  SceneFixture f;
  MatchObserver& observer = MatchObserver::Attach(f.world(), f.scene());
  f.Play();
  f.match().CheckIfEngagement();  // Playing, the Player centre holds the ball
  StopComputerControl(f);
  BaseCharacter& holder = f.character(TeamSide::Player, Role::Center);
  f.harness().StepSeconds(3.0f);
  EXPECT_NEAR(observer.current().longestStuckBall, 3.0f, 0.1f);

  holder.transform().SetPosition(holder.transform().position() + glm::vec3(1.0f, 0.0f, 0.0f));
  f.harness().StepSeconds(1.0f);
  f.ball().CatchBy(&f.character(TeamSide::Player, Role::Left));  // a possession event restarts the span
  f.harness().StepSeconds(2.0f);
  EXPECT_NEAR(observer.current().longestStuckBall, 3.0f, 0.1f);

  f.match().GoaledBy(TeamSide::Enemy);  // spans are measured in play only
  f.harness().StepSeconds(3.5f);
  EXPECT_NEAR(observer.current().longestStuckBall, 3.0f, 0.1f);
}

}  // namespace
}  // namespace Korvath
