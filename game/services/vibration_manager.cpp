/*
 * Sends each named preset through Play, which checks the configuration, then the player's toggle,
 * then the rate limit. A call refused by either switch records no time, so it does not delay later
 * ones.
 */
#include "game/services/vibration_manager.h"

#include "engine/core/world.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/sdk/service_sdks.h"

namespace Korvath::ServiceKit {

void VibrationManager::SmartImpact(float impact, float delta, const std::string& key) {
  if (impact > 0.66f) {
    HeavyImpact(delta, key);
  } else if (impact > 0.33f) {
    MediumImpact(delta, key);
  } else {
    LightImpact(delta, key);
  }
}

std::optional<double> VibrationManager::NextAllowed(std::string_view rateKey) const {
  auto it = _vibrations.find(rateKey);
  if (it == _vibrations.end()) return std::nullopt;
  return it->second;
}

void VibrationManager::Play(sdk::HapticPreset preset, std::string_view name, float delta, const std::string& key) {
  const KXManager* root = kxManager();
  if (!root || !root->kxConfig.Vibration) return;
  const KXDataManager* data = root->dataManager();
  if (!(data ? data->GetVibration() : KXDataManager::DEFAULT_VIBRATION)) return;
  std::string rateKey(name);
  rateKey += '-';
  rateKey += key;
  const double now = world().time().time();
  auto it = _vibrations.find(rateKey);
  // Strictly earlier calls are refused: with delta 0.5 played at 10.0, a call at 10.4 is dropped
  // and one at 10.5 plays.
  if (it != _vibrations.end() && now < it->second) return;
  // The time is recorded before the haptics lookup, so the limit and the debug log work without a
  // haptics SDK too.
  _vibrations.insert_or_assign(std::move(rateKey), now + delta);
  if (root->kxConfig.VibrationDebugLog) world().log().Debug(std::string("[VIBRATION] ") + std::string(name));
  if (sdk::HapticsSdk* haptics = world().Get<sdk::ServiceSdks>().haptics.get()) haptics->Play(preset);
}

}  // namespace Korvath::ServiceKit
