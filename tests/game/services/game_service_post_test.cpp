// The game's analytics post against the real development server program (started as a child
// process on a free port), read back from the file the server stored.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/testing/net/local_http_server.h"
#include "game/services/analytics_keys.h"
#include "game/services/kx_manager.h"
#include "game/services/service_root.h"
#include "game/services/service_settings.h"
#include "service_fixture.h"

extern char** environ;

namespace Korvath::ServiceKit::testing {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The game-service program, running until destroyed.
class GameServiceProcess {
 public:
  explicit GameServiceProcess(const std::filesystem::path& dataDir) {
    const std::filesystem::path portFile = dataDir / "port";
    std::vector<std::string> args = {GAME_SERVICE_PROGRAM, "--port",         "0", "--data", dataDir.string(),
                                     "--port-file",        portFile.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&_pid, GAME_SERVICE_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0)
      throw std::runtime_error("cannot start " GAME_SERVICE_PROGRAM);
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end) {
      const std::string text = ReadAll(portFile);
      if (!text.empty()) {
        _port = std::stoi(text);
        return;
      }
      std::this_thread::sleep_for(5ms);
    }
    throw std::runtime_error("game-service did not report its port");
  }
  ~GameServiceProcess() {
    kill(_pid, SIGTERM);
    int status = 0;
    waitpid(_pid, &status, 0);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(_port) + "/v"; }

 private:
  pid_t _pid = 0;
  int _port = 0;
};

std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

using RealPost = ServiceFixture;

TEST_F(RealPost, AWonGameReachesTheServerAtQuitAndIsStoredInFull) {
  engine::testing::TempDir serverData;
  GameServiceProcess service(serverData.path());
  world().Get<ServiceSettings>().urlProd = service.base();
  Build();
  harness().StepFrames(1);
  root().OnGameStarted(1);
  harness().StepSeconds(1.5f);
  root().OnGameFinished(true, 0);
  QuitServices(world());

  const std::filesystem::path stored = serverData.path() / "sessions" / "session-000001.json";
  ASSERT_TRUE(std::filesystem::exists(stored));
  const Json app = Json::parse(ReadAll(stored));
  EXPECT_THAT(Keys(app), ElementsAreArray(kAppDataKeys));
  const Json& s = app["session"];
  EXPECT_THAT(Keys(s), ElementsAreArray(kSessionDataKeys));
  EXPECT_EQ(s["nb_win"], 1);
  EXPECT_EQ(s["nb_start"], 0);
  ASSERT_EQ(s["games"].size(), 1u);
  EXPECT_EQ(s["games"][0]["status"], "WIN");
  EXPECT_GT(s["games"][0]["playtime"].get<int>(), 0);
  EXPECT_EQ(app["game_key"], config.gameKxId);
  EXPECT_FALSE(std::filesystem::exists(serverData.path() / "sessions" / "session-000002.json"));
  // The counters the game keeps, as the store file holds them.
  EXPECT_EQ(Row("KX_PLAYER_GAME_COUNT"), (KvRow{"int", "1"}));
  EXPECT_EQ(Row("LEVEL_PLAYED1"), (KvRow{"int", "1"}));
  EXPECT_EQ(Row("KX_PLAYER_LAUNCH_COUNT"), (KvRow{"int", "1"}));
}

TEST_F(RealPost, GoingToTheBackgroundAndBackPostsTwoSessionsWithTheirOwnKeys) {
  engine::testing::TempDir serverData;
  GameServiceProcess service(serverData.path());
  world().Get<ServiceSettings>().urlProd = service.base();
  Build();
  harness().StepFrames(1);
  world().Pause(true);
  world().Pause(false);
  harness().StepFrames(1);
  QuitServices(world());
  const Json first = Json::parse(ReadAll(serverData.path() / "sessions" / "session-000001.json"));
  const Json second = Json::parse(ReadAll(serverData.path() / "sessions" / "session-000002.json"));
  EXPECT_NE(first["session"]["key"], second["session"]["key"]);
}

TEST_F(RealPost, QuittingWithASilentServerWaitsNoLongerThanTheGrace) {
  engine::testing::SilentTcpServer silent;
  world().Get<ServiceSettings>().urlProd = silent.origin() + "/v";
  world().Get<ServiceSettings>().quitGraceSeconds = 0.3f;
  Build();
  harness().StepFrames(1);
  const auto start = std::chrono::steady_clock::now();
  QuitServices(world());
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, 290ms);
  EXPECT_LT(waited, 2s);
  EXPECT_TRUE(logs().Contains("abandoned at quit", engine::LogLevel::Warn));
}

}  // namespace
}  // namespace Korvath::ServiceKit::testing
