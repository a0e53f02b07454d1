/*
 * Runs a match as a chain of states and holds both teams, their data and the final score. Game
 * state changes arrive in OnGameStateChanged and set the match state; OnMatchStateChanged then
 * reacts with the clock, the HUD and the result. A kick-off waits in Engagement until
 * CheckIfEngagement or ComputerKickOff turns it into Playing, and a goal leads back to Engagement
 * after a delay. Winning or losing goes through the game, whose state change sets End here.
 * Writing the score or the clock can therefore change the match state before the call returns.
 */
#include "game/match/match_manager.h"

#include <string>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "game/core/a_player.h"
#include "game/core/enums.h"
#include "game/core/scene_ref.h"
#include "game/match/ball_script.h"
#include "game/match/game.h"
#include "game/match/kx_score.h"
#include "game/match/kx_timer.h"
#include "game/match/map.h"
#include "game/match/menu_game.h"
#include "game/match/resources_manager.h"
#include "game/player/cam.h"
#include "game/player/half_time_ui.h"
#include "game/player/player.h"
#include "game/player/player_ui.h"
#include "game/player/start_scene.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"

namespace Korvath {

// ---- Creation and teardown ----

void MatchManager::Awake() {
  AMatchManager::Awake();
  _allTeamManagers[0].team = PlayerTeam;
  _allTeamManagers[1].team = AdversaryTeam;
}

void MatchManager::Start() {
  // Set-up comes before the subscriptions, so the events it raises the first time do not reach
  // this object's own listeners. When the game enters Home later, they do.
  SetMatch();
  game()->onStateChange().Add(this, &MatchManager::OnGameStateChanged);
  MatchStateChanged.Add(this, &MatchManager::OnMatchStateChanged);
  SceneRef(matchTimer, *this, "matchTimer").TimerUpdated.Add(this, &MatchManager::MatchTimerOnTimerUpdated);
  SceneRef(matchScore, *this, "matchScore").ScoreUpdated.Add(this, &MatchManager::OnScoreUpdated);
  _subscribed = true;
}

void MatchManager::OnDestroy() {
  AMatchManager::OnDestroy();
  // The flag is set at the end of Start, so a manager destroyed before its Start has nothing to
  // undo.
  if (!_subscribed) return;
  if (Game* root = TryGet<Game>(RegistryEntry::GAME))
    root->onStateChange().Remove(this, &MatchManager::OnGameStateChanged);
  MatchStateChanged.Remove(this, &MatchManager::OnMatchStateChanged);
  // The clock and the score may be destroyed before this object, so a null reference is skipped
  // rather than treated as an error.
  if (MatchTimer* timer = matchTimer.Get()) timer->TimerUpdated.Remove(this, &MatchManager::MatchTimerOnTimerUpdated);
  if (MatchScore* score = matchScore.Get()) score->ScoreUpdated.Remove(this, &MatchManager::OnScoreUpdated);
}

// ---- Tables ----

std::size_t MatchManager::Index(TeamSide teamSide) const {
  // The position found here indexes _allTeamManagers, _allTeamData and _finalScore alike, so the
  // three tables must keep the same order of sides.
  for (std::size_t i = 0; i < _allTeamManagers.size(); ++i) {
    if (_allTeamManagers[i].side == teamSide) return i;
  }
  throw engine::MissingKey(std::string(ToString(teamSide)), "team sides of " + name());
}

TeamManager* MatchManager::GetTeamManager(TeamSide teamSide) const {
  // Null when the side is in the table but its reference is empty; a side that is not in the table
  // throws instead.
  return _allTeamManagers[Index(teamSide)].team.Get();
}

const std::shared_ptr<const TeamMainData>& MatchManager::GetTeamData(TeamSide teamSide) const {
  return _allTeamData[Index(teamSide)];
}

void MatchManager::SetTeamData(TeamSide teamSide, std::shared_ptr<const TeamMainData> value) {
  _allTeamData[Index(teamSide)] = std::move(value);
}

std::int32_t MatchManager::finalScore(TeamSide teamSide) const { return _finalScore[Index(teamSide)]; }

// ---- Set-up ----

void MatchManager::SetMatch() {
  alreadyHalfTimeHappened = false;
  MatchTimer& timer = SceneRef(matchTimer, *this, "matchTimer");
  // An expired clock still holds its routine handle, and StartTimer does nothing while one is
  // held. Pausing drops it, so the new match can start the clock.
  timer.PauseTimer();
  timer.SetTimer(matchDuration);
  SetMatchState(MatchState::Start);
  CloseCastingMode();
  SceneRef(matchScore, *this, "matchScore").ResetScoreValues();
  // The old teams are cleared before LoadData replaces their data and the loop below spawns them
  // again.
  ResetMatch();
  LoadData();
  for (std::size_t i = 0; i < _allTeamManagers.size(); ++i) {
    TeamManager& team = SceneRef(_allTeamManagers[i].team, *this, "team manager");
    // The data goes in before SpawnTeam, so the team is built for the match being set up and not
    // the last one.
    team.AssignData(_allTeamData[i]);
    team.SpawnTeam();
  }
  cam()->ChangeCam("StartCam");
  Player& human = *player();
  SceneRef(human.startScene, human, "_startScene").Set();
}

void MatchManager::ResetMatch() {
  AGame& root = *game<AGame>();
  SceneRef(root.ball, root, "ball").ResetBall();
  for (TeamEntry& entry : _allTeamManagers) SceneRef(entry.team, *this, "team manager").ClearTeam();
}

void MatchManager::LoadData() {
  SetTeamData(TeamSide::Player, player<APlayer>()->playerTeamData);
  // The map of the level about to be played: the one the game shows once it has entered Home.
  // While the game enters Home this listener runs before the map instance is replaced, so the
  // instance in the scene may still be the previous level's (after a win).
  const MapTemplate* map = resourcesManager()->GetMap();
  if (!map) throw engine::MissingObject("map template of the current level");
  // The opponent comes from the map template, not from the human's data, so changing the level
  // changes the Enemy team.
  SetTeamData(TeamSide::Enemy, map->adversaryData);
  if (!GetTeamData(TeamSide::Player)) throw engine::MissingObject("playerTeamData of PLAYER");
  if (!GetTeamData(TeamSide::Enemy)) throw engine::MissingObject("adversaryData of " + map->path);
  SetTerrainColor(ResourcesManager::GetOffset(map->terrainColor));
}

void MatchManager::SetTerrainColor(const glm::vec2& terrainColor) {
  // A pitch colour is an offset into the terrain's texture, so changing maps shifts the offset and
  // keeps the material.
  SceneRef(terrain, *this, "terrain").material(0).textureOffset = terrainColor;
}

// ---- Kick-offs ----

void MatchManager::PrepareMatchEngagement(TeamSide teamSide) {
  // Both teams are reset before the kicking side is prepared; a later reset could undo its
  // kick-off set-up.
  for (TeamEntry& entry : _allTeamManagers) SceneRef(entry.team, *this, "team manager").ResetTeam();
  TeamManager& humans = *GetTeamManager(TeamSide::Player);
  APlayer& human = *player<APlayer>();
  // Control goes to the human side's centre character at each kick-off, even when the Enemy kicks.
  // The holder check below relies on this.
  human.ChangeControlTo(humans.characterCenter.Get());
  TeamManager* kicking = GetTeamManager(teamSide);
  if (!kicking) throw engine::MissingObject("team manager " + std::string(ToString(teamSide)) + " of " + name());
  kicking->PrepareTeamEngagement();
  AGame& root = *game<AGame>();
  BallScript& ball = SceneRef(root.ball, root, "ball");
  ball.PrepareBallEngagement(kicking->characterCenter.Get());
  // Announced once the teams and the ball are in place, because listeners react inside this call.
  SetMatchState(MatchState::Engagement);
  const BaseCharacter* holder = ball.currentCharacter();
  // When the Player side kicks off, the holder is the character the human controls, and the match
  // waits for the human. When the Enemy kicks off, the two differ and the computer takes the kick
  // after the delay.
  if (holder != human.Character()) InvokeCallback(kComputerKickOffDelay, [this] { ComputerKickOff(); });
}

void MatchManager::ComputerKickOff() {
  // Only the kick-off that is still waiting turns into play.
  if (matchState() != MatchState::Engagement) return;
  // Playing is announced before the pass, so the clock already runs when the ball leaves. Without
  // a ball or a taker, play starts with no pass.
  SetMatchState(MatchState::Playing);
  const AGame& root = *game<AGame>();
  if (BallScript* ball = root.ball.Get()) {
    if (BaseCharacter* taker = ball->currentCharacter()) taker->Pass(true);
  }
}

// The Enemy takes this kick-off, whereas the Player side takes the one when the game enters
// Playing.
void MatchManager::PlayBack() { PrepareMatchEngagement(TeamSide::Enemy); }

void MatchManager::CheckIfEngagement() {
  if (matchState() != MatchState::Engagement) return;
  // The clock's first step runs inside this call, still in Engagement, so it cannot trigger half
  // time. The StartTimer call made on Playing then finds the handle held and does nothing.
  SceneRef(matchTimer, *this, "matchTimer").StartTimer();
  SetMatchState(MatchState::Playing);
}

// ---- Goals and the result ----

void MatchManager::GoaledBy(TeamSide teamSide) {
  // `teamSide` is the side that concedes. With Enemy, the Player side gains one point and the
  // Enemy takes the next kick-off. The state changes first, so the cage ignores further entries
  // meanwhile.
  SetMatchState(MatchState::Goal);
  TeamManager* conceding = GetTeamManager(teamSide);
  if (!conceding) throw engine::MissingObject("team manager " + std::string(ToString(teamSide)) + " of " + name());
  TeamManager& scoring = SceneRef(conceding->adversaryTeam, *conceding, "adversaryTeam");
  conceding->LooseGoal();
  scoring.WinGoal();
  SceneRef(matchScore, *this, "matchScore").AddScoreValue(scoring.teamSide(), 1);
  // The point just added may have won the match through OnScoreUpdated. Going on would schedule a
  // kick-off for a match that is over.
  if (matchState() == MatchState::End) return;
  SceneRef(matchTimer, *this, "matchTimer").PauseTimer();
  InvokeCallback(kGoalToKickOff, [this, teamSide] { PrepareMatchEngagement(teamSide); });
}

void MatchManager::OnScoreUpdated(TeamSide teamSide, std::int32_t score) {
  // Equality is enough because GoaledBy adds one point at a time and cannot skip the limit. The
  // zeros raised by a reset pass through as long as nbGoalsToWin is not 0.
  if (score != nbGoalsToWin) return;
  if (teamSide == TeamSide::Enemy) game()->Lose();
  if (teamSide == TeamSide::Player) game()->Win();
}

void MatchManager::MatchTimerOnTimerUpdated(float timer, float duration) {
  // Written as a negation so that a NaN also counts as time up. EndTimer ends the match by this
  // route too, since it writes 0.
  if (!(timer > 0.0f)) {
    const MatchScore& score = SceneRef(matchScore, *this, "matchScore");
    // The Player side needs a strict lead: 2 to 1 wins, while a 2 to 2 draw is a loss.
    if (score.GetScore(TeamSide::Player) > score.GetScore(TeamSide::Enemy)) {
      game()->Win();
    } else {
      game()->Lose();
    }
  }
  // Half time interrupts play only: a clock written while the match is set up, the update that just
  // ended the match, or the clock's first step taken while Playing is still being announced never
  // calls it (the next step does), so every listener hears Playing before HalfTime.
  if (timer <= duration * 0.5f && !alreadyHalfTimeHappened && matchState() == MatchState::Playing && !_startingClock) {
    // With a duration of 120 s this happens on the first eligible step that leaves 60 s or less.
    // The flag set in OnMatchStateChanged limits it to once per match, and SetMatch clears it.
    SetMatchState(MatchState::HalfTime);
  }
}

// ---- Reactions ----

void MatchManager::OnGameStateChanged(AGame::States state) {
  switch (state) {
    case AGame::States::None:
      break;
    case AGame::States::Home:
      // Routines left from the previous match are stopped first, so they cannot act on the one
      // being set up.
      StopAllRoutines();
      SetMatch();
      break;
    case AGame::States::Playing:
      PrepareMatchEngagement(TeamSide::Player);
      break;
    case AGame::States::Lose:
    case AGame::States::Win:
      // The game already holds its new state here, and the End branch reads it to tell who won.
      SetMatchState(MatchState::End);
      break;
    default:
      throw engine::ArgumentOutOfRange("state");
  }
}

void MatchManager::OnMatchStateChanged(MatchState matchState) {
  switch (matchState) {
    case MatchState::Default:
    case MatchState::Start:
      CloseCastingMode();
      break;
    case MatchState::Engagement:
      SceneRef(matchTimer, *this, "matchTimer").PauseTimer();  // the clock runs in Playing only
      ShowHud(true);
      break;
    case MatchState::Playing:
      // StartTimer takes a step at once and so re-enters MatchTimerOnTimerUpdated; the flag covers
      // just that call.
      _startingClock = true;
      SceneRef(matchTimer, *this, "matchTimer").StartTimer();
      _startingClock = false;
      break;
    case MatchState::Goal:
      CloseCastingMode();
      SceneRef(matchTimer, *this, "matchTimer").PauseTimer();
      break;
    case MatchState::HalfTime: {
      CloseCastingMode();
      alreadyHalfTimeHappened = true;
      SceneRef(matchTimer, *this, "matchTimer").PauseTimer();
      ShowHud(false);
      MenuGame& menu = SceneRef(game()->menuGame, *game(), "menuGame");
      SceneRef(menu.HalfTimeUi, menu, "HalfTimeUi").HalfTime();
      break;
    }
    case MatchState::End: {
      CloseCastingMode();
      SceneRef(matchTimer, *this, "matchTimer").PauseTimer();
      // Only a game state of Win makes the Player side the winner; any other state credits the
      // Enemy.
      const TeamSide winner = game()->state() == AGame::States::Win ? TeamSide::Player : TeamSide::Enemy;
      ShowHud(false);
      TeamManager* winners = GetTeamManager(winner);
      if (!winners) throw engine::MissingObject("team manager " + std::string(ToString(winner)) + " of " + name());
      winners->WinGoal();
      SceneRef(winners->adversaryTeam, *winners, "adversaryTeam").LooseGoal();
      MatchScore& score = SceneRef(matchScore, *this, "matchScore");
      for (std::size_t i = 0; i < _allTeamManagers.size(); ++i) {
        // The scores are copied before the reset below zeroes them, so finalScore() can still
        // report the result afterwards.
        _finalScore[i] = score.GetScore(_allTeamManagers[i].side);
      }
      score.ResetScoreValues();
      break;
    }
    default:
      throw engine::ArgumentOutOfRange("matchState");
  }
}

void MatchManager::ShowHud(bool inMatch) {
  Game& root = *game();
  MenuGame& menu = SceneRef(root.menuGame, root, "menuGame");
  // The two panels are switched as a pair, so hiding the match HUD also brings up the half-time
  // panel, at the end of a match as well.
  SceneRef(menu.playerUI, menu, "playerUI").gameObject().SetActive(inMatch);
  SceneRef(menu.HalfTimeUi, menu, "HalfTimeUi").gameObject().SetActive(!inMatch);
}

void MatchManager::CloseCastingMode() {
  APlayer* human = TryGet<APlayer>(RegistryEntry::PLAYER);
  // A missing player is tolerated, and nothing happens unless castingPower is set, so this can be
  // called in any match state and repeatedly.
  if (human && human->castingPower) human->LeaveCastPowerUI();
}

}  // namespace Korvath
