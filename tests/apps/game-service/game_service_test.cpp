/*
 * Drives a real game_service::Server over loopback HTTP and checks its answers and the files it
 * leaves on disk. Each test gets its own temporary data directory, a server listening on a second
 * thread and a harness whose world supplies the HTTP client. A test sends a request, passes it
 * through Wait, then reads the status, the JSON body and, for session posts, the stored files.
 * Tests also write files into the data directory while the server is running, and expect its next
 * answer to take them into account.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/net/http_client.h"
#include "engine/testing/harness.h"
#include "engine/testing/temp_dir.h"
#include "game/services/analytics_keys.h"
#include "game_service.h"

namespace game_service {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

/// A minimal valid application record with its session.
Json ValidPost() {
  // The listed keys go in first with null values. ordered_json keeps insertion order, so a later
  // assignment to a key already present changes its value but not its place.
  Json session = Json::object();
  for (std::string_view key : Korvath::ServiceKit::kSessionDataKeys) session[std::string(key)] = nullptr;
  session["key"] = "3f2b1c9e-0000-4000-8000-000000000001";
  session["events"] = Json::object();
  session["games"] = Json::array();
  Json app = Json::object();
  for (std::string_view key : Korvath::ServiceKit::kAppDataKeys) {
    // "session" is left out here and assigned after the loop, so it comes last in the record
    // wherever the key list has it.
    if (key != "session") app[std::string(key)] = nullptr;
  }
  app["session"] = session;
  return app;
}

std::string ReadAll(const std::filesystem::path& file) {
  // A file that cannot be opened gives an empty string, so a comparison with expected text fails
  // for a missing file too.
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Member order matters: the directory exists before the server that uses it, and the port is bound
// before the thread starts listening.
struct GameService : ::testing::Test {
  engine::testing::TempDir data;
  Server server{data.path()};
  // Port 0 lets the system choose a free port; Url needs the number that Bind returns.
  int port = server.Bind(0);
  std::thread thread{[this] { server.Listen(); }};
  // Held by pointer so that the destructor can end it before the server; `http` refers into its
  // world and dangles after the reset.
  std::unique_ptr<engine::testing::Harness> h = std::make_unique<engine::testing::Harness>();
  engine::net::HttpClient& http = h->world().Get<engine::net::HttpClient>();

  ~GameService() override {
    h.reset();  // closes the client's kept-alive connections, so the server stops at once
    // Stop must come before the join, which waits for Listen to return; destroying a thread that
    // is still joinable would terminate the program.
    server.Stop();
    thread.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  std::shared_ptr<engine::net::HttpRequest> Wait(std::shared_ptr<engine::net::HttpRequest> request) {
    http.FinishInFlight(5000ms);
    EXPECT_TRUE(request->done());
    return request;
  }
};

TEST_F(GameService, StoresEachValidSessionPostAsItsOwnFileBytesAsSent) {
  ASSERT_GT(port, 0);
  const std::string first = ValidPost().dump();
  Json second = ValidPost();
  second["session"]["nb_win"] = 1;
  auto a = Wait(http.Post(Url("/v6/analytics/session"), first));
  // Indented by two spaces, unlike the first post, so a server that parsed and rewrote the body
  // would fail the byte comparison.
  auto b = Wait(http.Post(Url("/v6/analytics/session"), second.dump(2)));
  EXPECT_EQ(a->status(), 200);
  EXPECT_EQ(Json::parse(a->text())["stored"], "session-000001.json");
  EXPECT_EQ(b->status(), 200);
  EXPECT_EQ(ReadAll(data / "sessions/session-000001.json"), first);
  EXPECT_EQ(ReadAll(data / "sessions/session-000002.json"), second.dump(2));
}

TEST_F(GameService, AnExistingSessionFileIsNeverOverwritten) {
  // Written after the server was constructed, so the free number has to be found from the files
  // present when the post arrives.
  data.Write("sessions/session-000001.json", "kept");
  auto a = Wait(http.Post(Url("/v6/analytics/session"), ValidPost().dump()));
  EXPECT_EQ(Json::parse(a->text())["stored"], "session-000002.json");
  EXPECT_EQ(ReadAll(data / "sessions/session-000001.json"), "kept");
}

TEST_F(GameService, BadPostsAreRefusedWithAJsonErrorAndStoreNothing) {
  Json noSession = ValidPost();
  noSession.erase("session");
  Json sessionNotObject = ValidPost();
  sessionNotObject["session"] = "x";
  Json noKey = ValidPost();
  noKey["session"].erase("key");
  Json gamesNotList = ValidPost();
  gamesNotList["session"]["games"] = Json::object();
  const std::pair<std::string, std::string> cases[] = {
      {"not json", "the body is not JSON"},
      {"[1,2]", "expected an application record"},
      {noSession.dump(), "the application record has no 'session'"},
      {sessionNotObject.dump(), "'session' must be an object"},
      {noKey.dump(), "the session has no 'key'"},
      {gamesNotList.dump(), "'session.games' must be an array"},
  };
  for (const auto& [body, error] : cases) {
    auto r = Wait(http.Post(Url("/v6/analytics/session"), body));
    EXPECT_EQ(r->status(), 400) << body;
    // With exceptions off, an answer that is not JSON becomes a discarded value, which fails the
    // object check with its text shown instead of throwing.
    const Json answer = Json::parse(r->text(), nullptr, false);
    ASSERT_TRUE(answer.is_object()) << r->text();
    EXPECT_NE(answer["error"].get<std::string>().find(error), std::string::npos) << answer.dump();
  }
  // Numbering starts at 1 in an empty directory, so the absence of the first file covers all six
  // posts.
  EXPECT_FALSE(std::filesystem::exists(data / "sessions/session-000001.json"));
}

TEST_F(GameService, ServesTheCrossPromotionAdvertOrNoAdvert) {
  auto none = Wait(http.Get(Url("/v6/ads/request?&game_key=g&device_key=d")));
  EXPECT_EQ(none->status(), 200);
  EXPECT_EQ(Json::parse(none->text()), Json::parse(R"({"data":null})"));
  data.Write("ads/request.json",
             R"({"data":{"game_key":"other","game_id":3,"video_id":4,"device_id":5,)"
             R"("link":"https://store.example/other","video":"https://cdn.example/v.mp4","name":"Other"}})");
  auto advert = Wait(http.Get(Url("/v6/ads/request?&game_key=g")));
  EXPECT_EQ(Json::parse(advert->text())["data"]["game_id"], 3);
  for (const char* path : {"/v6/ads/display?&game_key=g", "/v6/ads/click?&game_key=g&ads_game_id=3"}) {
    auto r = Wait(http.Get(Url(path)));
    EXPECT_EQ(r->status(), 200) << path;
    EXPECT_EQ(Json::parse(r->text())["status"], "ok") << path;
  }
  auto anonymous = Wait(http.Get(Url("/v6/ads/request")));
  EXPECT_EQ(anonymous->status(), 400);
  EXPECT_EQ(Json::parse(anonymous->text())["error"], "missing game_key");
}

TEST_F(GameService, ServesSettingsDocumentsByPlainGameIdOnly) {
  data.Write("settings/shuriken-cup.json", R"({"data":{"key":"shuriken-cup"}})");
  // Lies one level above settings: the id "..%2Fsecret", once decoded, would lead from settings/
  // to this file.
  data.Write("secret.json", R"({"token":"x"})");
  auto found = Wait(http.Get(Url("/v6/games/setting/shuriken-cup")));
  EXPECT_EQ(found->status(), 200);
  EXPECT_EQ(Json::parse(found->text())["data"]["key"], "shuriken-cup");
  auto missing = Wait(http.Get(Url("/v6/games/setting/other")));
  EXPECT_EQ(missing->status(), 404);
  for (const char* path : {"/v6/games/setting/..%2Fsecret", "/v6/games/setting/a.b", "/v6/games/setting/"}) {
    auto r = Wait(http.Get(Url(path)));
    EXPECT_GE(r->status(), 400) << path;
    EXPECT_TRUE(Json::parse(r->text(), nullptr, false).contains("error")) << path << " " << r->text();
  }
}

TEST_F(GameService, UnknownEndpointsAnswer404WithAJsonError) {
  auto r = Wait(http.Get(Url("/v5/anything")));
  EXPECT_EQ(r->status(), 404);
  EXPECT_EQ(Json::parse(r->text())["error"], "no such endpoint");
}

}  // namespace
}  // namespace game_service
