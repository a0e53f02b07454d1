/*
 * Turns a JSON node into HouseAdSettings. Reading starts from the struct's own defaults and
 * replaces a field only when its key is present, so an empty object yields the defaults.
 * LoadHouseAdSettings parses the file and passes its root to ReadHouseAdSettings, where the checks
 * are.
 */
#include "game/services/sdk/house_ad_settings.h"

#include "engine/resources/data_document.h"
#include "engine/resources/data_node.h"
#include "engine/resources/json_file.h"

namespace Korvath::ServiceKit::sdk {

HouseAdSettings ReadHouseAdSettings(const engine::DataNode& node) {
  // A new setting must be added to this list as well as read below, or a file that uses it is
  // rejected.
  node.RejectUnknown({"initDelaySeconds", "loadDelaySeconds", "fillRate", "failLoads", "failDisplays",
                      "consentRulesApply", "countryCode", "interstitialAutoCloseSeconds", "rewardedSeconds",
                      "bannerRefreshSeconds", "interstitialRevenue", "rewardedRevenue", "bannerRevenue", "seed"});
  HouseAdSettings s;
  // The bounds, 0 to 3600 s, go with keys that are present; a missing key returns the default
  // unchecked.
  auto seconds = [&](std::string_view key, float fallback) {
    if (!node.Has(key)) return fallback;
    return node.Get<float>(key, 0.0f, 3600.0f);
  };
  auto dollars = [&](std::string_view key, double fallback) {
    if (!node.Has(key)) return fallback;
    return node.Get<double>(key, 0.0, 100.0);
  };
  s.initDelaySeconds = seconds("initDelaySeconds", s.initDelaySeconds);
  s.loadDelaySeconds = seconds("loadDelaySeconds", s.loadDelaySeconds);
  if (node.Has("fillRate")) s.fillRate = node.Get<float>("fillRate", 0.0f, 1.0f);
  s.failLoads = node.Optional("failLoads", s.failLoads);
  s.failDisplays = node.Optional("failDisplays", s.failDisplays);
  s.consentRulesApply = node.Optional("consentRulesApply", s.consentRulesApply);
  if (auto code = node.Find("countryCode")) {
    s.countryCode = code->AsString();
    // The size is tested first, so both letters exist when they are read. "fr", "FRA" and an empty
    // text all fail.
    if (s.countryCode.size() != 2 || s.countryCode[0] < 'A' || s.countryCode[0] > 'Z' || s.countryCode[1] < 'A' ||
        s.countryCode[1] > 'Z')
      code->Fail("expected a two-letter upper-case country code, got \"" + s.countryCode + "\"");
  }
  s.interstitialAutoCloseSeconds = seconds("interstitialAutoCloseSeconds", s.interstitialAutoCloseSeconds);
  s.rewardedSeconds = seconds("rewardedSeconds", s.rewardedSeconds);
  s.bannerRefreshSeconds = seconds("bannerRefreshSeconds", s.bannerRefreshSeconds);
  s.interstitialRevenue = dollars("interstitialRevenue", s.interstitialRevenue);
  s.rewardedRevenue = dollars("rewardedRevenue", s.rewardedRevenue);
  s.bannerRevenue = dollars("bannerRevenue", s.bannerRevenue);
  s.seed = node.Optional<std::uint32_t>("seed", s.seed);
  return s;
}

HouseAdSettings LoadHouseAdSettings(const std::filesystem::path& file) {
  const engine::DataDocument document = engine::LoadJsonFile(file);
  // The settings own their texts, so they stay valid after `document` is gone.
  return ReadHouseAdSettings(document.Root());
}

}  // namespace Korvath::ServiceKit::sdk
