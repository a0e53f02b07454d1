#pragma once
/// `VibrationManager`: named haptic presets with per-key rate limiting, honouring the
/// configuration's Vibration switch and the player's stored vibration toggle. Each operation's
/// rate-limit key is its own name, "-" and the caller's key ("LightImpact-" + key); times are
/// the World's scaled time. The haptics come from ServiceSdks::haptics (nothing when absent).

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/services/base_manager.h"
#include "game/services/sdk/haptics.h"

namespace Korvath::ServiceKit {

class VibrationManager : public BaseManager {
 public:
  ServiceRole serviceRole() const override { return ServiceRole::Vibration; }

  void Selection(float delta, const std::string& key) { Play(sdk::HapticPreset::Selection, "Selection", delta, key); }
  void Success(float delta, const std::string& key) { Play(sdk::HapticPreset::Success, "Success", delta, key); }
  void Warning(float delta, const std::string& key) { Play(sdk::HapticPreset::Warning, "Warning", delta, key); }
  void Failure(float delta, const std::string& key) { Play(sdk::HapticPreset::Failure, "Failure", delta, key); }
  void LightImpact(float delta, const std::string& key) {
    Play(sdk::HapticPreset::LightImpact, "LightImpact", delta, key);
  }
  void MediumImpact(float delta, const std::string& key) {
    Play(sdk::HapticPreset::MediumImpact, "MediumImpact", delta, key);
  }
  void HeavyImpact(float delta, const std::string& key) {
    Play(sdk::HapticPreset::HeavyImpact, "HeavyImpact", delta, key);
  }
  void RigidImpact(float delta, const std::string& key) {
    Play(sdk::HapticPreset::RigidImpact, "RigidImpact", delta, key);
  }
  void SoftImpact(float delta, const std::string& key) {
    Play(sdk::HapticPreset::SoftImpact, "SoftImpact", delta, key);
  }
  /// HeavyImpact above 0.66, else MediumImpact above 0.33, else LightImpact.
  void SmartImpact(float impact, float delta, const std::string& key);

  /// The earliest scaled time at which `rateKey` ("LightImpact-" + key) may vibrate again.
  std::optional<double> NextAllowed(std::string_view rateKey) const;

 private:
  void Play(sdk::HapticPreset preset, std::string_view name, float delta, const std::string& key);

  std::map<std::string, double, std::less<>> _vibrations;
};

}  // namespace Korvath::ServiceKit
