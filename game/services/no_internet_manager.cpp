/*
 * Switches the overlay according to the platform's reachability: Awake hides it and each
 * CheckInternet call sets it anew, so it is as current as the last call. With no canvas, nothing
 * is switched and overlayShown answers false.
 */
#include "game/services/no_internet_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/reachability.h"

namespace Korvath::ServiceKit {

void NoInternetManager::Awake() {
  BaseManager::Awake();
  if (engine::GameObject* overlay = canvas.Get()) overlay->SetActive(false);
}

void NoInternetManager::CheckInternet() {
  const bool reachable = world().Get<engine::platform::Reachability>().reachable();
  if (engine::GameObject* overlay = canvas.Get()) overlay->SetActive(!reachable);
}

bool NoInternetManager::overlayShown() const {
  const engine::GameObject* overlay = canvas.Get();
  return overlay && overlay->activeSelf();
}

}  // namespace Korvath::ServiceKit
