#pragma once
/// Tuning of the desktop house-ad network (`data/config/house_ads.json`, see docs/data.md):
/// how long it takes to start and to load, how often a load fills, failure switches for
/// testing the error paths, how long the card stays up when nobody closes it, and the made-up
/// revenue each impression reports.

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {
class DataNode;
}

namespace Korvath::ServiceKit::sdk {

struct HouseAdSettings {
  /// Seconds (unscaled) from InitializeSdk to the initialised event.
  float initDelaySeconds = 0.5f;
  /// Seconds (unscaled) a load takes before it fills or fails.
  float loadDelaySeconds = 1.0f;
  /// Share of loads that fill, 0..1.
  float fillRate = 1.0f;
  /// Every load fails (error paths).
  bool failLoads = false;
  /// Every display fails (error paths).
  bool failDisplays = false;
  /// The initialised event says consent rules apply to this user (the consent screens can open).
  bool consentRulesApply = true;
  /// Country code of the initialised event.
  std::string countryCode = "FR";
  /// When nobody can close the card (headless runs, tests): unscaled seconds after which an
  /// interstitial card closes itself.
  float interstitialAutoCloseSeconds = 3.0f;
  /// Full length of a rewarded card: closed earlier, no reward; headless runs close it then.
  float rewardedSeconds = 5.0f;
  /// Seconds between banner refreshes while shown (each refresh is a load and an impression); 0 = never.
  float bannerRefreshSeconds = 30.0f;
  /// Revenue per impression in US dollars.
  double interstitialRevenue = 0.0125;
  double rewardedRevenue = 0.024;
  double bannerRevenue = 0.0008;
  /// Seed of the fill draws (its own generator: adverts never change gameplay randomness).
  std::uint32_t seed = 7;

  bool operator==(const HouseAdSettings&) const = default;
};

/// Reads the settings from `node` (every key optional; unknown keys rejected). Throws DataError.
HouseAdSettings ReadHouseAdSettings(const engine::DataNode& node);
/// Loads `file`; throws DataError naming it.
HouseAdSettings LoadHouseAdSettings(const std::filesystem::path& file);

}  // namespace Korvath::ServiceKit::sdk
