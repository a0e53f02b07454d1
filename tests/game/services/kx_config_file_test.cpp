/*
 * Checks the service configuration from its JSON text up to a complete start of the services.
 * Parsing fills absent keys with defaults and refuses unknown keys, wrong types and secrets;
 * writing leaves the secret out. Secrets arrive separately, from a local file next to the
 * configuration and then from the environment, which takes precedence. The last test runs the
 * whole path through StartServices with temporary data and save folders.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/resources/data_error.h"
#include "engine/resources/data_node.h"
#include "engine/resources/json_file.h"
#include "engine/testing/harness.h"
#include "engine/testing/temp_dir.h"
#include "game/services/kx_config_file.h"
#include "game/services/kx_manager.h"
#include "game/services/service_root.h"
#include "game/services/service_settings.h"

namespace Korvath::ServiceKit {
namespace {

std::string ShippedConfigPath() { return std::string(SHURIKEN_SOURCE_DIR) + "/data/config/kxconfig.json"; }

// A file that cannot be opened gives an empty string, not an exception.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ConfigFile, TheShippedConfigLoadsWithAdvertsSoundsAndNoSecret) {
  const KXConfig c = ParseKXConfig(engine::LoadJsonFile(ShippedConfigPath()).Root());
  EXPECT_FALSE(c.AndroidInterstitial.empty());
  EXPECT_FALSE(c.AndroidRewarded.empty());
  EXPECT_FALSE(c.AndroidBanner.empty());
  EXPECT_TRUE(c.SoundEffect);
  EXPECT_TRUE(c.SoundMusic);
  EXPECT_TRUE(c.Vibration);
  EXPECT_EQ(c.MmpAdjustAppToken, "");
  // No secret under any name, in any form: not a key, not a value of the local file's keys.
  const std::string text = ReadAll(ShippedConfigPath());
  // Searches the raw text instead of the parsed record, so a secret's name is found wherever it
  // stands in the file, including inside a value.
  for (const char* secret : {"MmpAdjustAppToken", "TenjinApiKey", "AdsSdkKey", "app_token", "api_key", "sdk_key"})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

TEST(ConfigFile, AbsentKeysTakeTheRecordDefaults) {
  const KXConfig c = ParseKXConfig(engine::ParseJsonText("kxconfig.json", "{}").Root());
  EXPECT_EQ(c, KXConfig{});
  // The comparison above would still pass if a default changed, so a few of the defaults are
  // pinned here by value.
  EXPECT_EQ(c.InterstitialInterval, 20.0f);
  EXPECT_TRUE(c.ABDebugLog);
  EXPECT_TRUE(c.MmpAdjust);
  EXPECT_EQ(c.ABVersion, 1);
}

TEST(ConfigFile, WritingAndReadingGivesTheSameRecordWithoutItsSecret) {
  KXConfig c;
  c.gameKxId = "game/with?odd&chars";
  // The trailing space in the first sample must survive writing and reading.
  c.ABSamples = {"B ", "C"};
  c.activeLogs = KXLogCategories::SKRequests | KXLogCategories::ApplovinMax;
  // 12.5 has an exact binary form, so the comparison after the round trip can be exact.
  c.InterstitialInterval = 12.5f;
  c.NotificationsAuto.push_back(Notification{"k", "t", "m", 30, true, true, false, true, 2});
  c.MmpAdjust = false;
  c.AmazonAndroidBanner = "amz";
  c.MmpAdjustAppToken = "secret-token";
  const std::string text = KXConfigJsonText(c);
  EXPECT_EQ(text.find("secret-token"), std::string::npos);
  KXConfig back = ParseKXConfig(engine::ParseJsonText("kxconfig.json", text).Root());
  EXPECT_EQ(back.MmpAdjustAppToken, "");
  // The record comparison includes the secret, which was rightly not written. Putting it back lets
  // the remaining fields be compared in one go.
  back.MmpAdjustAppToken = c.MmpAdjustAppToken;
  EXPECT_EQ(back, c);
}

struct BadConfig {
  const char* text;
  const char* message;
};

TEST(ConfigFile, BadValuesNameTheirPlace) {
  // Some messages are only the beginning of the real one, for instance the range that stops after
  // "[0".
  const BadConfig cases[] = {
      {R"({"Vibraton": true})", "kxconfig.json: $.Vibraton: unknown key"},
      {R"({"MmpAdjustAppToken": "x"})",
       "kxconfig.json: $.MmpAdjustAppToken: secret values belong in kxconfig.local.json"},
      {R"({"SoundMusic": 1})", "kxconfig.json: $.SoundMusic: expected a boolean"},
      {R"({"activeLogs": ["Everything"]})", "kxconfig.json: $.activeLogs[0]: expected one of SKResourceLoad"},
      {R"({"InterstitialInterval": -1})", "kxconfig.json: $.InterstitialInterval: expected a number in [0"},
      {R"({"ABSamples": "B"})", "kxconfig.json: $.ABSamples: expected an array"},
      {R"([])", "kxconfig.json: $: expected an object, got array"},
  };
  for (const BadConfig& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseKXConfig(engine::ParseJsonText("kxconfig.json", c.text).Root());
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& error) {
      // rfind with position 0 can match only at the start, so this tests for a prefix.
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
    }
  }
}

TEST(ConfigFile, SecretsComeFromTheLocalFileAndTheEnvironmentWins) {
  engine::testing::TempDir dir;
  const auto config = dir.Write("kxconfig.json", R"({"gameKxId": "g"})");
  // No local file exists yet; that is allowed and leaves the secrets empty.
  ServiceConfigFiles files = LoadServiceConfig(config);
  EXPECT_EQ(files.secrets, ServiceSecrets{});
  dir.Write("kxconfig.local.json", R"({"MmpAdjustAppToken": "tok", "TenjinApiKey": "KEY"})");
  files = LoadServiceConfig(config);
  EXPECT_EQ(files.config.gameKxId, "g");
  EXPECT_EQ(files.config.MmpAdjustAppToken, "tok");
  EXPECT_EQ(files.secrets.tenjinApiKey, "KEY");
  EXPECT_EQ(files.secrets.adsSdkKey, "");
  // The lookup is passed in as a function, so the test leaves the real environment alone. nullptr
  // stands for a variable that is not set, and the value from the file then stays: the token is
  // still "tok" afterwards.
  ApplySecretsFromEnvironment(files.secrets, [](const char* name) -> const char* {
    const std::string n = name;
    if (n == "SHURIKEN_TENJIN_API_KEY") return "ENVKEY";
    if (n == "SHURIKEN_ADS_SDK_KEY") return "";  // set but empty: ignored
    return nullptr;
  });
  EXPECT_EQ(files.secrets.tenjinApiKey, "ENVKEY");
  EXPECT_EQ(files.secrets.adjustAppToken, "tok");
  EXPECT_EQ(files.secrets.adsSdkKey, "");
  // The local file accepts secrets only; an ordinary setting in it is refused, even though the
  // same key is valid in the main file.
  dir.Write("kxconfig.local.json", R"({"gameKxId": "g"})");
  EXPECT_THROW(LoadServiceConfig(config), engine::DataError);
}

TEST(ConfigFile, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
  engine::testing::TempDir dir;
  const auto file = dir.Write("kxconfig.json", "old");
  WriteFileAtomically(file, "new text");
  EXPECT_EQ(ReadAll(file), "new text");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
  // Just the target may remain in the folder; a leftover temporary file would make this 2.
  EXPECT_EQ(entries, 1);
  // A missing parent folder is an error and is not created on the way.
  EXPECT_THROW(WriteFileAtomically(dir / "missing-folder" / "x.json", "x"), engine::GameError);
}

}  // namespace
}  // namespace Korvath::ServiceKit

namespace Korvath::ServiceKit {
namespace {

TEST(ServiceStart, LoadsTheShippedConfigurationAndItsLocalSecrets) {
  // Both folders are declared before the harness, so they are destroyed after it, once the world
  // that uses the store is gone.
  engine::testing::TempDir data;
  engine::testing::TempDir save;
  std::ifstream shipped(ShippedConfigPath());
  std::stringstream text;
  text << shipped.rdbuf();
  data.Write("config/kxconfig.json", text.str());
  data.Write("config/kxconfig.local.json", R"({"MmpAdjustAppToken": "tok", "TenjinApiKey": "KEY"})");
  engine::testing::Harness h;
  ServiceStartOptions options;
  options.dataDirectory = data.path();
  options.saveDirectory = save.path();
  options.serviceUrl = "http://127.0.0.1:9/v";
  KXManager& root = StartServices(h.world(), options);
  EXPECT_EQ(root.kxConfig.AndroidInterstitial, "house-interstitial");
  EXPECT_EQ(root.kxConfig.MmpAdjustAppToken, "tok");
  const ServiceSettings& settings = h.world().Get<ServiceSettings>();
  EXPECT_EQ(settings.urlProd, "http://127.0.0.1:9/v");
  EXPECT_EQ(settings.secrets.tenjinApiKey, "KEY");
  EXPECT_EQ(root.GetPlayerLaunchCount(), 1);
  EXPECT_TRUE(std::filesystem::exists(save / "store.db"));
  EXPECT_TRUE(std::filesystem::exists(save / "device_id"));

  // A second harness gives the failing start a world without the services of the first one. It
  // reuses the same options, so the changed configuration file is what makes it fail.
  engine::testing::Harness broken;
  data.Write("config/kxconfig.json", R"({"SoundMusic": "on"})");
  EXPECT_THROW(StartServices(broken.world(), options), engine::DataError);
}

}  // namespace
}  // namespace Korvath::ServiceKit
