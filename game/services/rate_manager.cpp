/*
 * Passes rating requests to the package in ServiceSdks, and does nothing when there is none.
 * RateBoxShow gates the store identifiers handed over in Start and the request after a completed
 * level; a direct call to Show does not look at it.
 */
#include "game/services/rate_manager.h"

#include "engine/core/world.h"
#include "game/services/kx_manager.h"
#include "game/services/sdk/service_sdks.h"

namespace Korvath::ServiceKit {
namespace {

sdk::RatingPopupSdk* Popup(engine::World& world) { return world.Get<sdk::ServiceSdks>().rating.get(); }

}  // namespace

void RateManager::Start() {
  const KXManager* root = kxManager();
  if (!root || !root->kxConfig.RateBoxShow) return;
  if (sdk::RatingPopupSdk* popup = Popup(world()))
    popup->SetStoreIds(root->kxConfig.appleId, KXConfig::GetAndroidId(world()));
}

bool RateManager::IsShow() const {
  const sdk::RatingPopupSdk* popup = Popup(world());
  return popup && popup->IsDisplayed();
}

void RateManager::Show(bool force) {
  if (sdk::RatingPopupSdk* popup = Popup(world())) popup->Show(force);
}

void RateManager::OnGameFinished(bool levelComplete) {
  const KXManager* root = kxManager();
  // Not forced, so the package's own rules still decide whether a popup appears.
  if (root && root->kxConfig.RateBoxShow && levelComplete) Show(false);
}

}  // namespace Korvath::ServiceKit
