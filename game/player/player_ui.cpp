/*
 * Chooses which action button the human sees and feeds the joystick to PLAYER each frame. Match,
 * team, control and shot events arrive through listeners connected in Start; they pick
 * `_currentActionUI` through SetCurrent, while `_actionsShown` decides whether that choice may be
 * visible. Handlers that switch buttons hide the current one, replace it, then show the new one,
 * because ShowCurrent reaches only the button that is current at that moment.
 */
#include "game/player/player_ui.h"

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "game/core/a_game.h"
#include "game/core/a_match_manager.h"
#include "game/core/a_player.h"
#include "game/core/scene_ref.h"
#include "game/match/ball_script.h"
#include "game/player/action_button.h"
#include "game/player/power_button.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"

namespace Korvath {
namespace {

AMatchManager& Match(const KXBehaviour& self) {
  return SceneRef(self.game<AGame>()->matchManager, self, "matchManager of GAME");
}

void SetShown(engine::Component* widget, bool visible) {
  if (widget) widget->gameObject().SetActive(visible);
}

}  // namespace

ActionButton* PlayerUI::currentActionUI() const { return _currentActionUI.Get(); }

TeamManager* PlayerUI::PlayerTeam() const { return Match(*this).GetTeamManager(TeamSide::Player); }

void PlayerUI::Start() {
  Match(*this).MatchStateChanged.Add(this, &PlayerUI::OnMatchStateChanged);
  TeamManager* team = PlayerTeam();
  if (!team) throw engine::MissingObject("Player team manager for " + name());
  team->TeamStateChanged.Add(this, &PlayerUI::OnTeamStateChanged);
  APlayer& human = *player<APlayer>();
  human.PlayerControlChanged.Add(this, &PlayerUI::OnPlayerControlChanged);
  human.ShootPossible.Add(this, &PlayerUI::OnShootPossible);
  // Gives a known hidden state first, since the next call changes nothing when the match is still
  // in Start.
  ShowUI(false);
  // Catches up with a state entered before the listener was connected.
  OnMatchStateChanged(Match(*this).matchState());
}

void PlayerUI::OnDestroy() {
  KXBehaviour::OnDestroy();
  // Events of objects destroyed before this one have dropped this listener already.
  if (const AGame* g = TryGet<AGame>(RegistryEntry::GAME)) {
    if (AMatchManager* match = g->matchManager.Get()) {
      match->MatchStateChanged.Remove(this, &PlayerUI::OnMatchStateChanged);
      if (TeamManager* team = match->GetTeamManager(TeamSide::Player)) {
        team->TeamStateChanged.Remove(this, &PlayerUI::OnTeamStateChanged);
      }
    }
  }
  if (APlayer* human = TryGet<APlayer>(RegistryEntry::PLAYER)) {
    human->PlayerControlChanged.Remove(this, &PlayerUI::OnPlayerControlChanged);
    human->ShootPossible.Remove(this, &PlayerUI::OnShootPossible);
  }
}

void PlayerUI::Update() {
  if (engine::ui::Joystick* stick = joystick.Get()) player<APlayer>()->SetInput(stick->Direction());
}

void PlayerUI::OnDisable() {
  // PLAYER keeps the last input it was given and Update no longer runs here, so without this the
  // character would keep moving. TryGet allows for PLAYER being gone already.
  if (APlayer* human = TryGet<APlayer>(RegistryEntry::PLAYER)) human->SetInput(glm::vec2(0.0f));
}

void PlayerUI::ActionPressed() {
  ActionButton* current = _currentActionUI.Get();
  if (!current) return;
  if (engine::ui::Button* control = current->button.Get()) control->Click();
}

void PlayerUI::ShowUI(bool isVisible) {
  _actionsShown = isVisible;
  SetShown(powerUI.Get(), isVisible);
  ShowCurrent(isVisible);
}

// After a goal, a change to Attack makes pass the current button but leaves it hidden, until
// ShowUI(true) or a human kick-off sets the flag.
void PlayerUI::ShowCurrent(bool visible) { SetShown(_currentActionUI.Get(), visible && _actionsShown); }

void PlayerUI::SetCurrent(ActionButton* button) { _currentActionUI = button; }

TeamState PlayerUI::ControlledTeamState() const {
  const BaseCharacter* character = player<APlayer>()->Character();
  const TeamManager* team = character ? character->teamManager() : nullptr;
  return team ? team->teamState() : TeamState::Default;
}

void PlayerUI::OnMatchStateChanged(MatchState matchState) {
  switch (matchState) {
    case MatchState::Start:
      return;
    case MatchState::Engagement: {
      ShowCurrent(false);
      const BallScript* ball = game<AGame>()->ball.Get();
      if (ball && ball->GetTeamSide() == TeamSide::Player) {
        SetCurrent(passUI.Get());
        // Set directly instead of through ShowUI(true), which would show the power button as well.
        _actionsShown = true;
        ShowCurrent(true);
      } else {
        SetCurrent(nullptr);
        _actionsShown = false;
      }
      return;
    }
    case MatchState::Playing:
      // Chosen before ShowUI(true), so that the HUD comes on with the right button rather than one
      // left from earlier.
      OnTeamStateChanged(ControlledTeamState());
      ShowUI(true);
      return;
    case MatchState::Default:
    case MatchState::Goal:
    case MatchState::HalfTime:
    case MatchState::End:
      ShowUI(false);
      return;
  }
  // Each listed case returns, so only a value outside the enumeration gets here.
  throw engine::ArgumentOutOfRange("matchState");
}

void PlayerUI::OnTeamStateChanged(TeamState teamState) {
  ShowCurrent(false);
  switch (teamState) {
    case TeamState::Attack:
      SetCurrent(passUI.Get());
      break;
    case TeamState::Defense:
      SetCurrent(tackleUI.Get());
      break;
    case TeamState::Recuperation:
      SetCurrent(nullptr);
      break;
    case TeamState::Default:
      break;
  }
  ShowCurrent(true);
}

// This and OnTeamStateChanged write the same current button, so the later event wins: a change to
// Defense replaces the shoot button with tackle.
void PlayerUI::OnShootPossible(bool canShoot) {
  if (!canShoot) {
    OnTeamStateChanged(ControlledTeamState());
    return;
  }
  ShowCurrent(false);
  SetCurrent(shootUI.Get());
  ShowCurrent(true);
}

void PlayerUI::OnPlayerControlChanged(BaseCharacter* /*baseCharacter*/) { ShowCurrent(true); }

}  // namespace Korvath
