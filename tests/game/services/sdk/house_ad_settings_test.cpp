/*
 * Checks how JSON text becomes HouseAdSettings: missing keys keep their defaults, present keys
 * replace them, and bad input throws a DataError whose whole message is compared. Most cases go
 * through Read, which parses text held in the test. The last test loads the real configuration
 * file from the data folder.
 */
#include "game/services/sdk/house_ad_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/resources/data_document.h"
#include "engine/resources/data_error.h"
#include "engine/resources/data_node.h"
#include "engine/resources/json_file.h"

namespace Korvath::ServiceKit::sdk {
namespace {

// The name given to the parser starts every expected error message below, so changing it breaks
// those cases.
HouseAdSettings Read(const std::string& text) {
  const engine::DataDocument document = engine::ParseJsonText("house_ads.json", text);
  return ReadHouseAdSettings(document.Root());
}

TEST(HouseAdSettings, EveryKeyIsOptionalAndReadWhenPresent) {
  EXPECT_EQ(Read("{}"), HouseAdSettings{});
  const HouseAdSettings s = Read(R"({"fillRate": 0.25, "failLoads": true, "failDisplays": true,
      "consentRulesApply": false, "countryCode": "DE", "loadDelaySeconds": 0, "rewardedSeconds": 12,
      "interstitialRevenue": 0.5, "seed": 99})");
  EXPECT_FLOAT_EQ(s.fillRate, 0.25f);
  EXPECT_TRUE(s.failLoads);
  EXPECT_TRUE(s.failDisplays);
  EXPECT_FALSE(s.consentRulesApply);
  EXPECT_EQ(s.countryCode, "DE");
  // Zero is accepted, so the lower limit of a delay is inclusive.
  EXPECT_EQ(s.loadDelaySeconds, 0.0f);
  EXPECT_EQ(s.rewardedSeconds, 12.0f);
  EXPECT_DOUBLE_EQ(s.interstitialRevenue, 0.5);
  EXPECT_EQ(s.seed, 99u);
  EXPECT_FLOAT_EQ(s.initDelaySeconds, HouseAdSettings{}.initDelaySeconds);
}

struct BadCase {
  const char* text;
  // The complete error text: file name, path of the key from the root $, then the problem.
  const char* message;
};

class BadHouseAdSettings : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadHouseAdSettings, NameTheKeyAndTheProblem) {
  try {
    // Reading must throw; the next line is reached only when bad text was accepted.
    Read(GetParam().text);
    ADD_FAILURE() << GetParam().text << " was accepted";
  } catch (const engine::DataError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

// Besides the numeric ranges, these cases fix that a boolean is not read from the number 1 and
// that key names are case-sensitive: fillrate is unknown although fillRate exists. The last
// message lists all allowed keys in order, so adding a setting means extending that text too.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadHouseAdSettings,
    ::testing::Values(
        BadCase{R"({"fillRate": 1.5})", "house_ads.json: $.fillRate: expected a number in [0, 1], got 1.5"},
        BadCase{R"({"loadDelaySeconds": -1})",
                "house_ads.json: $.loadDelaySeconds: expected a number in [0, 3600], got -1"},
        BadCase{R"({"countryCode": "fra"})",
                "house_ads.json: $.countryCode: expected a two-letter upper-case country code, got \"fra\""},
        BadCase{R"({"failLoads": 1})", "house_ads.json: $.failLoads: expected a boolean, got number"},
        BadCase{R"({"fillrate": 1})",
                "house_ads.json: $.fillrate: unknown key (allowed: initDelaySeconds, loadDelaySeconds, fillRate, "
                "failLoads, failDisplays, consentRulesApply, countryCode, interstitialAutoCloseSeconds, "
                "rewardedSeconds, bannerRefreshSeconds, interstitialRevenue, rewardedRevenue, bannerRevenue, seed)"}));

TEST(HouseAdSettings, TheShippedFileLoads) {
  // Needs SHURIKEN_DATA_DIR to be defined when this source is compiled. The checks below keep test
  // switches such as failLoads from being left on in the shipped file.
  const HouseAdSettings s = LoadHouseAdSettings(std::filesystem::path(SHURIKEN_DATA_DIR) / "config" / "house_ads.json");
  EXPECT_EQ(s.fillRate, 1.0f);
  EXPECT_FALSE(s.failLoads);
  EXPECT_FALSE(s.failDisplays);
  EXPECT_GE(s.rewardedSeconds, 1.0f);
}

}  // namespace
}  // namespace Korvath::ServiceKit::sdk
