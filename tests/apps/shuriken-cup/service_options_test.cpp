/*
 * Checks how the service address and the settings import reach the parsed options. The tests go
 * through Parse, which stores an environment value in a global, builds the argument list and calls
 * ParseOptions with a fake lookup function. The global is overwritten on each call, so no case
 * sees the value left by the one before it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "options.h"

namespace shuriken {
namespace {

const char* gEnvironmentUrl = nullptr;
// Answers null for other names, so the variables of the machine running the tests have no effect.
const char* FakeEnvironment(const char* name) {
  return std::strcmp(name, "SHURIKEN_SERVICE_URL") == 0 ? gEnvironmentUrl : nullptr;
}

// A plain function pointer cannot carry the value along, so it goes into the global before parsing
// starts. The program name is put first because argument zero is not an option.
ParseResult Parse(std::vector<const char*> args, const char* environmentUrl = nullptr) {
  gEnvironmentUrl = environmentUrl;
  args.insert(args.begin(), "shuriken-cup");
  return ParseOptions(static_cast<int>(args.size()), args.data(), &FakeEnvironment);
}

TEST(ServiceOptions, TheAddressComesFromTheFlagElseTheEnvironmentAndMustBeHttpEndingInV) {
  const struct {
    std::vector<const char*> args;
    const char* environment;
    int exitCode;
    std::string url;
    std::string message;
  } cases[] = {
      {{}, nullptr, 0, "", ""},
      {{"--service-url", "http://127.0.0.1:8080/v"}, nullptr, 0, "http://127.0.0.1:8080/v", ""},
      {{}, "https://games.example/api/v", 0, "https://games.example/api/v", ""},
      {{"--service-url", "http://a/v"}, "https://b/v", 0, "http://a/v", ""},
      {{"--service-url", ""}, "https://b/v", 0, "", ""},  // offline on purpose
      {{"--service-url", "http://a/api"}, nullptr, 2, "", "shuriken-cup: --service-url 'http://a/api': must end in"},
      {{"--service-url", "ftp://a/v"}, nullptr, 2, "", "shuriken-cup: --service-url 'ftp://a/v': must be an http"},
      {{"--service-url", "http://a/v?x=1/v"}, nullptr, 2, "", "must not hold a query"},
      {{}, "file:///v", 2, "", "shuriken-cup: SHURIKEN_SERVICE_URL 'file:///v': must be an http"},
  };
  for (const auto& c : cases) {
    const ParseResult r = Parse(c.args, c.environment);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.message;
    if (c.exitCode == 0) {
      ASSERT_TRUE(r.options);
      EXPECT_EQ(r.options->serviceUrl, c.url);
    } else {
      // A refused address must leave no options at all, not a set with the address blank.
      EXPECT_FALSE(r.options);
      EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    }
  }
}

TEST(ServiceOptions, ImportSettingsTakesAFileOrAnAddress) {
  const ParseResult r = Parse({"--import-settings", "https://games.example/v", "--data", "d"});
  ASSERT_TRUE(r.options);
  EXPECT_EQ(r.options->importSettings, "https://games.example/v");
  EXPECT_EQ(r.options->dataDir, "d");
}

}  // namespace
}  // namespace shuriken
