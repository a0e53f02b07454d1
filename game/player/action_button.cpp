/*
 * Connects a HUD button's tap to one action of the controlled character. The base class subscribes
 * in Start, unsubscribes in OnDestroy and re-enables the control on each showing, while the
 * subclasses supply Action.
 */
#include "game/player/action_button.h"

#include "engine/ui/button.h"
#include "game/core/a_game.h"
#include "game/core/a_match_manager.h"
#include "game/core/a_player.h"
#include "game/core/scene_ref.h"
#include "game/teams/base_character.h"

namespace Korvath {

void ActionButton::OnEnable() { SetInteractable(true); }

void ActionButton::Start() { SceneRef(button, *this, "button").onClick.Add(this, &ActionButton::OnTap); }

void ActionButton::OnDestroy() {
  KXBehaviour::OnDestroy();
  if (engine::ui::Button* control = button.Get()) control->onClick.Remove(this, &ActionButton::OnTap);
}

BaseCharacter* ActionButton::Controlled() const { return player<APlayer>()->Character(); }

void ActionButton::SetInteractable(bool interactable) {
  // An empty button reference is passed over, so OnEnable can call this before Start has resolved
  // the control.
  if (engine::ui::Button* control = button.Get()) control->interactable = interactable;
}

void ShootButton::Action() {
  if (BaseCharacter* character = Controlled()) character->Shoot();
  // Runs even when no character is controlled, so a tap uses up the button either way.
  SetInteractable(false);
}

void OffensiveButton::Action() {
  if (BaseCharacter* character = Controlled()) character->Pass(false);
  AMatchManager& match = SceneRef(game<AGame>()->matchManager, *this, "matchManager of GAME");
  // The pass is requested before the state changes, and the change happens even without a
  // controlled character.
  if (match.matchState() == MatchState::Engagement) match.SetMatchState(MatchState::Playing);
}

void DefensiveButton::Action() {
  if (BaseCharacter* character = Controlled()) character->Tackle();
  SetInteractable(false);
}

}  // namespace Korvath
