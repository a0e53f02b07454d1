/*
 * Runs a simplified match: goals change the score and state, kick-offs put the teams and ball
 * back, and a clock can end play. GoaledBy leads either to EndMatch or, with the loop on, to a
 * delayed PrepareMatchEngagement, which in turn leads to Playing by a timer or by
 * HumanKickOffPass. Both team references, and their links to each other, must be set before a goal
 * or kick-off.
 */
#include "tests/game/support/match_stand_in.h"

#include "engine/core/error.h"
#include "engine/core/world.h"
#include "game/core/a_game.h"
#include "game/core/a_player.h"
#include "game/match/ball_script.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"

namespace Korvath {

TeamManager* MatchStandIn::GetTeamManager(TeamSide side) const {
  if (side == TeamSide::Player) return playerTeam.Get();
  if (side == TeamSide::Enemy) return enemyTeam.Get();
  throw engine::ArgumentOutOfRange("teamSide");
}

// The side's own value is the index, hence three slots for two teams.
int MatchStandIn::Score(TeamSide side) const { return _score[static_cast<std::size_t>(side)]; }

// The argument is the side that let the goal in. At 0-0, GoaledBy(Enemy) makes Enemy lose the goal
// and raises Player's score to 1.
void MatchStandIn::GoaledBy(TeamSide teamSide) {
  goals.push_back(teamSide);
  SetMatchState(MatchState::Goal);
  TeamManager* conceding = GetTeamManager(teamSide);
  TeamManager* scoring = conceding->adversaryTeam.Get();
  conceding->LooseGoal();
  scoring->WinGoal();
  const int score = ++_score[static_cast<std::size_t>(scoring->teamSide())];
  if (score == nbGoalsToWin) {
    EndMatch();
    return;
  }
  if (kickOffLoop) InvokeCallback(kGoalToKickOff, [this, teamSide] { PrepareMatchEngagement(teamSide); });
}

void MatchStandIn::EndMatch() {
  SetMatchState(MatchState::End);
  // The comparison is strict, so 2-2 goes to Enemy.
  const TeamSide winner = Score(TeamSide::Player) > Score(TeamSide::Enemy) ? TeamSide::Player : TeamSide::Enemy;
  TeamManager* winners = GetTeamManager(winner);
  winners->WinGoal();
  winners->adversaryTeam->LooseGoal();
}

void MatchStandIn::PrepareMatchEngagement(TeamSide teamSide) {
  TeamManager* players = GetTeamManager(TeamSide::Player);
  TeamManager* enemies = GetTeamManager(TeamSide::Enemy);
  players->ResetTeam();
  enemies->ResetTeam();
  APlayer* human = TryGet<APlayer>(RegistryEntry::PLAYER);
  // The human gets the Player Center even when Enemy kicks off.
  if (human) human->ChangeControlTo(players->characterCenter.Get());
  TeamManager* kicking = GetTeamManager(teamSide);
  kicking->PrepareTeamEngagement();
  BallScript* ball = game<AGame>()->ball.Get();
  if (!ball) throw engine::MissingObject("ball of GAME");
  ball->PrepareBallEngagement(kicking->characterCenter.Get());
  SetMatchState(MatchState::Engagement);
  // The timer is used unless the human controls the holder. On an Enemy kick-off the ball is with
  // the Enemy Center, so the timer runs.
  const BaseCharacter* holder = ball->currentCharacter();
  if (!human || holder != human->Character()) {
    InvokeCallback(kComputerKickOffDelay, [this] {
      SetMatchState(MatchState::Playing);
      // The holder is looked up again after the delay, and a free ball gives no pass.
      if (BaseCharacter* taker = game<AGame>()->ball->currentCharacter()) taker->Pass(true);
    });
  }
}

void MatchStandIn::HumanKickOffPass() {
  if (BaseCharacter* taker = game<AGame>()->ball->currentCharacter()) taker->Pass(false);
  // Only Engagement is turned into Playing, so a call in another state, such as Goal, leaves that
  // state alone.
  if (matchState() == MatchState::Engagement) SetMatchState(MatchState::Playing);
}

void MatchStandIn::Update() {
  if (matchState() != MatchState::Playing) return;
  // The total carries over between kick-offs: with a duration of 60, 40 s before a goal and 20 s
  // after it end the match.
  _playingSeconds += world().time().deltaTime();
  if (matchDuration > 0.0f && _playingSeconds >= matchDuration) EndMatch();
}

}  // namespace Korvath
