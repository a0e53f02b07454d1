/*
 * Swaps the HUD and the casting panel as the player's PowerCasted event reports, and sends the
 * back button to Home. Start makes both subscriptions and OnDestroy undoes them.
 */
#include "game/match/menu_game.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/core/a_player.h"
#include "game/core/scene_ref.h"
#include "game/match/game.h"
#include "game/player/player_ui.h"

namespace Korvath {

void MenuGame::Start() {
  SceneRef(bBack, *this, "bBack").onClick.Add(this, &MenuGame::OnBack);
  player<APlayer>()->PowerCasted.Add(this, &MenuGame::OnPowerCasted);
  // The event has not fired yet, so this call sets the starting state.
  OnPowerCasted(false);
}

void MenuGame::OnDestroy() {
  AMenu::OnDestroy();
  if (engine::ui::Button* back = bBack.Get()) back->onClick.Remove(this, &MenuGame::OnBack);
  // A player already gone from the registry is skipped.
  if (APlayer* p = TryGet<APlayer>(RegistryEntry::PLAYER)) p->PowerCasted.Remove(this, &MenuGame::OnPowerCasted);
}

void MenuGame::OnPowerCasted(bool isCasting) {
  if (KXBehaviour* panel = powerUI.Get()) panel->gameObject().SetActive(isCasting);
  SceneRef(playerUI, *this, "playerUI").gameObject().SetActive(!isCasting);
}

void MenuGame::OnBack() { LeaveTo(Game::States::Home); }

}  // namespace Korvath
