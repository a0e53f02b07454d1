#pragma once
/// `ABTestingManager`: puts every installation, once, into one A/B sample drawn from the
/// configured samples (plus the control group) and keeps it in the store under
/// "KX_PLAYER_SAMPLE". The draw uses the operating system's entropy, not the seeded game random.

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/services/base_manager.h"

namespace Korvath::ServiceKit {

class ABTestingManager : public BaseManager {
 public:
  static constexpr std::string_view PLAYER_SAMPLE = "KX_PLAYER_SAMPLE";

  /// Draws a number in [0, 1]; tests replace it. Empty: the entropy source.
  std::function<double()> drawSource;

  ServiceRole serviceRole() const override { return ServiceRole::ABTesting; }

  /// The player's sample, drawn and stored on first use; "" when none. In a development build
  /// a non-empty `ABForcedSample` replaces it (not stored).
  std::string GetPlayerSample();
  /// The player's sample equals ConvertSample(a, false) (cached per `a`).
  bool IsPlayerSample(const std::string& a);
  /// The player's sample starts with "<ABVersion>-" and contains `a`.
  bool IsPlayerSampleContaine(std::string_view a);
  static bool ABSamplesContain(std::span<const std::string> abSamples, std::string_view test);
  /// "<ABVersion>-<trimmed name>", or the trimmed name alone when `allVersion`.
  std::string ConvertSample(std::string_view sample, bool allVersion) const;

  /// The sample for a draw `r` in [0, 1] among `samples`: the first entry i with r < share × (i + 1);
  /// the last entry when none qualifies; "" for an empty list.
  static std::string PickSample(std::span<const std::string> samples, double r);

 protected:
  /// First frame: "[AB Testing] : <sample>" when the configuration's ABDebugLog is on.
  void Start() override;

 private:
  void Draw();
  double DrawNumber() const;

  std::map<std::string, bool, std::less<>> _results;
  std::optional<std::string> _sample;
};

}  // namespace Korvath::ServiceKit
