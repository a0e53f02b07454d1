/*
 * Starts the attribution service at most once per manager, when a token is configured and a
 * service is present.
 */
#include "game/services/adjust_manager.h"

#include "game/services/kx_manager.h"
#include "game/services/sdk/attribution_sdk.h"

namespace Korvath::ServiceKit {

void AdjustManager::Init() {
  KXManager* root = kxManager();
  const std::string token = root ? root->kxConfig.MmpAdjustAppToken : std::string();
  if (token.empty()) {
    world().log().Warn("[ADJUST] you active adjust but you forget the AppToken");
    return;
  }
  sdk::AdjustSdk* service = world().Get<sdk::AttributionSdks>().adjust.get();
  // `_started` is set only after Start returns, so an Init that found no service can be repeated
  // later.
  if (!service || _started) return;
  sdk::AdjustConfig config;
  config.appToken = token;
  service->Start(config);
  _started = true;
}

}  // namespace Korvath::ServiceKit
