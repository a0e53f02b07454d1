/*
 * Delivers the ready callback one pump late: Init only stores it and raises a pending flag, which
 * the next Pump turns into the initialised state and the call.
 */
#include "game/services/sdk/social_sdk.h"

#include <utility>

#include "game/services/sdk/sdk_journal.h"

namespace Korvath::ServiceKit::sdk {

void DesktopSocialSdk::Init(const std::string& appId, std::function<void()> onInitialized,
                            std::function<void(bool shown)> onGameShown) {
  if (_journal) _journal->Write("social", "init", {{"app_id", appId}});
  _onInitialized = std::move(onInitialized);
  _onGameShown = std::move(onGameShown);
  _pending = true;
}

void DesktopSocialSdk::ActivateApp() {
  ++_activations;
  if (_journal) _journal->Write("social", "activate_app", {});
}

void DesktopSocialSdk::Pump(float /*unscaledSeconds*/) {
  if (!_pending) return;
  // Lowered before the callback, so one Init gives one answer.
  _pending = false;
  _initialized = true;
  if (_onInitialized) _onInitialized();
}

}  // namespace Korvath::ServiceKit::sdk
