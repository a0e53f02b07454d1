/*
 * Checks the import of a game's settings document, first in memory and then as a whole run that
 * ends on disk. The text is parsed and validated, then applied onto an existing configuration and
 * its secrets; the full import takes the game id from the configuration file and gets the document
 * from a file or over HTTP. Success writes the configuration, with the token in a separate local
 * file. A failure returns exit code 2 with a message and must leave the files exactly as they
 * were.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/resources/data_error.h"
#include "engine/testing/net/local_http_server.h"
#include "engine/testing/temp_dir.h"
#include "game/services/kx_config_file.h"
#include "game/services/settings_document.h"
#include "game/services/settings_import.h"

namespace Korvath::ServiceKit {
namespace {

using namespace std::chrono_literals;

// The ad unit values all differ so that swapped fields show up: the first letter is the platform
// and the second the ad format, as in "ar" for Android rewarded, with a leading "p" for the aps
// blocks. The null value and the unknown key "added_later" are there because the parser must
// accept both.
constexpr const char* kFullDocument = R"({"data": {
  "key": "shuriken-cup", "isKorvath": true, "name": "Shuriken Cup", "android_key": "ak", "ios_bundle_id": "com.x",
  "ios_key": "1234567", "facebook_app_id": "fb-1", "admob_android_app_id": "ca-app-a", "admob_ios_app_id": "ca-app-i",
  "google_services_ios": null, "google_services_android": "{}",
  "applovin": {"adunits": {"ios": {"interstitial": "ii", "rewarded": "ir", "banner": "ib"},
                           "android": {"interstitial": "ai", "rewarded": "ar", "banner": "ab"}}},
  "mmps": {"adjust": {"active": true, "app_token": "TOKEN-SECRET"}, "tenjin": {"active": false}},
  "aps_ios": {"app_id": "pi", "interstitial": "pii", "rewarded": "pir", "banner": "pib"},
  "aps_android": {"app_id": "pa", "interstitial": "pai", "rewarded": "par", "banner": "pab"},
  "added_later": 42}})";

// A file that cannot be opened reads as an empty string, so comparing the result with non-empty
// text still fails as it should.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SettingsDocument, EveryFieldLandsInItsConfigurationFieldAndTheTokenInTheSecrets) {
  KXConfig c;
  c.gameKxId = "shuriken-cup";
  c.ABSamples = {"B"};  // not in the document: kept
  c.SoundMusic = true;
  ServiceSecrets secrets;
  secrets.tenjinApiKey = "kept";
  // Applying merges into objects that already hold values instead of resetting them. The tenjin
  // key survives because the document carries a token for adjust only.
  ApplySettingsDocument(ParseSettingsDocument("doc", kFullDocument), c, secrets);
  EXPECT_EQ(c.Name, "Shuriken Cup");
  EXPECT_EQ(c.FbAppId, "fb-1");
  // The Apple id comes from "ios_key"; "ios_bundle_id" is a different value and must not end up
  // here.
  EXPECT_EQ(c.appleId, "1234567");
  EXPECT_EQ(c.AdMobAndroidAppId, "ca-app-a");
  EXPECT_EQ(c.AdMobIosAppId, "ca-app-i");
  EXPECT_EQ(c.IosInterstitial, "ii");
  EXPECT_EQ(c.IosRewarded, "ir");
  EXPECT_EQ(c.IosBanner, "ib");
  EXPECT_EQ(c.AndroidInterstitial, "ai");
  EXPECT_EQ(c.AndroidRewarded, "ar");
  EXPECT_EQ(c.AndroidBanner, "ab");
  EXPECT_TRUE(c.MmpAdjust);
  EXPECT_FALSE(c.MmpTenjin);
  EXPECT_EQ(c.AmazonIosAppID, "pi");
  EXPECT_EQ(c.AmazonIosInterstitial, "pii");
  EXPECT_EQ(c.AmazonIosRewarded, "pir");
  EXPECT_EQ(c.AmazonIosBanner, "pib");
  EXPECT_EQ(c.AmazonAndroidAppID, "pa");
  EXPECT_EQ(c.AmazonAndroidInterstitial, "pai");
  EXPECT_EQ(c.AmazonAndroidRewarded, "par");
  EXPECT_EQ(c.AmazonAndroidBanner, "pab");
  EXPECT_EQ(secrets.adjustAppToken, "TOKEN-SECRET");
  EXPECT_EQ(secrets.tenjinApiKey, "kept");
  EXPECT_EQ(c.gameKxId, "shuriken-cup");
  EXPECT_EQ(c.ABSamples, std::vector<std::string>{"B"});
  EXPECT_TRUE(c.SoundMusic);
}

TEST(SettingsDocument, AnythingElseIsRefusedAndNamesWhere) {
  // Each pair holds a reply and the text its error must contain, with the path counted from the
  // root "$". A null "data" is reported as missing, while an array there is reported as the wrong
  // type.
  const std::pair<const char*, const char*> cases[] = {
      {"", "$: invalid JSON"},
      {"<html>502 Bad Gateway</html>", "$: invalid JSON"},
      {"[]", "$: expected an object, got array"},
      {R"({"error": "no game"})", "$: missing the settings object \"data\""},
      {R"({"data": null})", "$: missing the settings object \"data\""},
      {R"({"data": []})", "$.data: expected an object, got array"},
      {R"({"data": {"name": "x"}})", "$.data: missing required key \"key\""},
      {R"({"data": {"key": 7}})", "$.data.key: expected a string"},
      {R"({"data": {"key": "k", "mmps": {"adjust": {"active": "yes"}}}})",
       "$.data.mmps.adjust.active: expected a boolean"},
      {R"({"data": {"key": "k", "applovin": {"adunits": {"android": "ai"}}}})",
       "$.data.applovin.adunits.android: expected an object"},
      {R"({"data": {"key": "k", "aps_ios": {"banner": ["b"]}}})", "$.data.aps_ios.banner: expected a string"},
      {R"({"data": {"key": "k", "key": "k2"}})", "$.data.key: duplicate key"},
  };
  for (const auto& [text, problem] : cases) {
    try {
      ParseSettingsDocument("reply", text);
      // Reached only when the parser did not throw, which means that it accepted a bad document.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const engine::DataError& error) {
      EXPECT_NE(std::string(error.what()).find(problem), std::string::npos) << text << "\n" << error.what();
      // rfind with position 0 can match only at the very start, so the message has to begin with
      // the source name passed to the parser.
      EXPECT_EQ(std::string(error.what()).rfind("reply: ", 0), 0u) << error.what();
    }
  }
}

TEST(SettingsDocument, TheGameIdIsOnePathSegment) {
  EXPECT_EQ(SettingsDocumentPath("shuriken-cup"), "games/setting/shuriken-cup");
  // Slashes, "?", "=" and "#" are percent-encoded, so the id can neither add path levels nor start
  // a query or fragment; the dots stay as they are.
  EXPECT_EQ(SettingsDocumentPath("../../admin?x=1#y"), "games/setting/..%2F..%2Fadmin%3Fx%3D1%23y");
  EXPECT_EQ(SettingsDocumentPath("a b"), "games/setting/a%20b");
}

// Sets up a valid configuration file whose interstitial id differs from the document's "ai", so an
// unwanted write would be visible. `dir` must stay declared before `config`, which is initialised
// from it.
struct Import : ::testing::Test {
  engine::testing::TempDir dir;
  std::filesystem::path config = dir / "config" / "kxconfig.json";
  std::string original;

  Import() {
    KXConfig c;
    c.gameKxId = "shuriken-cup";
    c.AndroidInterstitial = "house-interstitial";
    original = KXConfigJsonText(c);
    dir.Write("config/kxconfig.json", original);
  }
  // Compares the file byte for byte with `original`, so a test that writes its own configuration
  // must update `original` too. The fixture creates no local file, so finding one means that the
  // import wrote it.
  void ExpectUnchanged() {
    EXPECT_EQ(ReadAll(config), original);
    EXPECT_FALSE(std::filesystem::exists(LocalConfigPath(config)));
  }
};

TEST_F(Import, FromAFileWritesTheConfigurationAndKeepsTheSecretApart) {
  const auto document = dir.Write("doc.json", kFullDocument);
  const ImportOutcome outcome = ImportSettings(document.string(), config);
  EXPECT_EQ(outcome.exitCode, 0);
  const ServiceConfigFiles files = LoadServiceConfig(config);
  EXPECT_EQ(files.config.AndroidInterstitial, "ai");
  EXPECT_EQ(files.secrets.adjustAppToken, "TOKEN-SECRET");
  // The token may be in the local file only, neither in the main configuration nor in the lines
  // reported to the user.
  EXPECT_EQ(ReadAll(config).find("TOKEN-SECRET"), std::string::npos);
  EXPECT_NE(ReadAll(LocalConfigPath(config)).find("TOKEN-SECRET"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat(LocalConfigPath(config).c_str(), &info), 0);
  // The mask keeps just the permission bits; 0600 lets the owner read and write and gives nobody
  // else access.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  for (const std::string& line : outcome.lines) EXPECT_EQ(line.find("TOKEN-SECRET"), std::string::npos) << line;
}

TEST_F(Import, FromTheServiceAsksForTheGamesDocumentWithItsIdEncoded) {
  KXConfig c;
  c.gameKxId = "shuriken cup/2";
  original = KXConfigJsonText(c);
  dir.Write("config/kxconfig.json", original);
  engine::testing::LocalHttpServer server([](const engine::testing::HttpExchange&) {
    return engine::testing::HttpReply{200, kFullDocument};
  });
  const ImportOutcome outcome = ImportSettings(server.origin() + "/api/v", config);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.lines.at(0);
  ASSERT_EQ(server.received().size(), 1u);
  EXPECT_EQ(server.received()[0].method, "GET");
  // The import appends "6/" and the document path to a source ending in "/v". The raw path is
  // compared because a decoded one would hide whether the space and the slash in the id were
  // encoded.
  EXPECT_EQ(server.received()[0].rawPath, "/api/v6/games/setting/shuriken%20cup%2F2");
  EXPECT_EQ(LoadServiceConfig(config).config.AndroidBanner, "ab");
}

TEST_F(Import, WithoutAGameIdNothingIsAsked) {
  dir.Write("config/kxconfig.json", "{}");
  original = "{}";
  // A running server records any request, so an empty list proves that the missing id was noticed
  // before the network was used.
  engine::testing::LocalHttpServer server;
  const ImportOutcome outcome = ImportSettings(server.origin() + "/v", config);
  EXPECT_EQ(outcome.exitCode, 2);
  ASSERT_FALSE(outcome.lines.empty());
  EXPECT_EQ(outcome.lines[0], "Please enter Game Kx Id.");
  EXPECT_TRUE(server.received().empty());
  ExpectUnchanged();
}

TEST_F(Import, AnyFailureSaysSoAndLeavesTheFilesAlone) {
  // Paths containing "missing" get a 404; the others get a 200 whose "mmps" is an array where an
  // object is needed.
  engine::testing::LocalHttpServer broken([](const engine::testing::HttpExchange& e) {
    if (e.path.find("missing") != std::string::npos) return engine::testing::HttpReply{404, R"({"error":"x"})"};
    return engine::testing::HttpReply{200, R"({"data": {"key": "k", "mmps": []}})"};
  });
  engine::testing::SilentTcpServer silent;
  const std::string sources[] = {
      (dir / "no-such-file.json").string(),
      dir.Write("bad.json", R"({"data": 3})").string(),
      broken.origin() + "/v",           // a document of the wrong shape
      broken.origin() + "/missing/v",   // 404
      "ftp://127.0.0.1/v",              // not http(s)
      broken.origin() + "/no-version",  // not ending in /v
      "http://127.0.0.1:" + std::to_string(engine::testing::ClosedLoopbackPort()) + "/v",
      silent.origin() + "/v",
  };
  for (const std::string& source : sources) {
    // The 300 ms limit keeps the source that does not answer from holding up the test.
    const ImportOutcome outcome = ImportSettings(source, config, 300ms);
    EXPECT_EQ(outcome.exitCode, 2) << source;
    // Asserts the size first because both lines are indexed next: a fixed sentence for the user,
    // then the detail of this failure.
    ASSERT_EQ(outcome.lines.size(), 2u) << source;
    EXPECT_EQ(outcome.lines[0], "Error: Impossible to import config. Check your Game Kx Id or your connection.");
    EXPECT_FALSE(outcome.lines[1].empty());
    // Checked after each source, so a stray write is caught at the source that caused it.
    ExpectUnchanged();
  }
}

TEST_F(Import, ABrokenConfigurationFileIsReportedNotReplaced) {
  dir.Write("config/kxconfig.json", R"({"gameKxId": 5})");
  original = R"({"gameKxId": 5})";
  const ImportOutcome outcome = ImportSettings(dir.Write("doc.json", kFullDocument).string(), config);
  EXPECT_EQ(outcome.exitCode, 2);
  // The document is good here, so the error has to come from the configuration file. Replacing
  // that file with defaults would lose what the user had written in it.
  EXPECT_NE(outcome.lines.at(0).find("$.gameKxId: expected a string"), std::string::npos);
  ExpectUnchanged();
}

}  // namespace
}  // namespace Korvath::ServiceKit
