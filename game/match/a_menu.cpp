/*
 * Shared steps of the full-screen menus: switching a screen on or off through its object, staging
 * a match result, and leaving a screen by way of an advert. LeaveTo wraps the state change in an
 * action and hands it to ShowInterstitialThen, which runs it directly or passes it to the ads
 * manager.
 */
#include "game/match/a_menu.h"

#include <utility>

#include "engine/animation/animator.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "game/core/a_match_manager.h"
#include "game/core/scene_ref.h"
#include "game/match/game.h"
#include "game/player/cam.h"
#include "game/services/ads_manager.h"
#include "game/services/kx_manager.h"

namespace Korvath {

void AMenu::Display() { gameObject().SetActive(true); }

void AMenu::Hide() { gameObject().SetActive(false); }

void AMenu::ShowInterstitialThen(std::function<void()> action) {
  ServiceKit::AdsManager* ads = kxManager()->adsManager();
  // Without an ads manager no advert can be due: the action runs at once.
  if (!ads) {
    action();
    return;
  }
  ads->ShowInterstitial(std::move(action), -1.0f, false);
}

void AMenu::LeaveTo(AGame::States state) {
  // The action can run well after this call, so it holds a Ref to the game instead of a raw
  // pointer.
  ShowInterstitialThen([target = engine::Ref<Game>(game()), state] {
    if (Game* g = target.Get()) g->SetState(state);
  });
}

void AMenu::StageResult() {
  cam()->ChangeCam("HalfTimeCam");
  Game& root = *game();
  AMatchManager& match = SceneRef(root.matchManager, root, "matchManager");
  SceneRef(match.refereeAnim, match, "refereeAnim").SetTrigger("Gesture");
}

}  // namespace Korvath
