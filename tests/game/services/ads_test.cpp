// The cross-promotion box against a loopback game service.
#include "game/services/ads.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/net/http_client.h"
#include "engine/testing/net/local_http_server.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/services/kx_manager.h"
#include "game/services/service_settings.h"
#include "game/services/video_player.h"
#include "screens_fixture.h"

namespace Korvath::ServiceKit::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;

constexpr const char* kAdvert =
    R"({"data": {"game_key": "ninja-run", "game_id": 12, "video_id": 3, "device_id": 99,)"
    R"( "link": "https://play.example/ninja-run", "video": "https://cdn.example/ninja-run.mp4", "name": "Ninja Run"}})";

class CrossPromoBox : public ScreensFixture {
 protected:
  CrossPromoBox() {
    config.gameKxId = "shuriken";
    server = std::make_unique<engine::testing::LocalHttpServer>([this](const engine::testing::HttpExchange& e) {
      engine::testing::HttpReply reply;
      if (e.path == "/v6/ads/request") {
        const std::size_t n = requests++;
        reply.body = n < answers.size() ? answers[n] : answers.back();
      } else {
        reply.body = R"({"status": "ok"})";
      }
      return reply;
    });
  }
  void Start() {
    BuildAll();
    world().Get<ServiceSettings>().urlProd = server->origin() + "/v";
    Frame();  // the box's first frame asks for an advert
    Settle();
  }
  /// Lets requests in flight finish and hands their answers over.
  void Settle() {
    world().Get<engine::net::HttpClient>().FinishInFlight(3000ms);
    Frame(3);
  }
  std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const auto& e : server->received()) paths.push_back(e.path);
    return paths;
  }
  Ads& box() { return *root().gameObject().FindPath("CrossPromoCanvas/Ads")->GetComponent<Ads>(); }
  VideoPlayer& video() { return *box().videoPlayer; }

  std::vector<std::string> answers{kAdvert};
  std::atomic<std::size_t> requests{0};
  std::unique_ptr<engine::testing::LocalHttpServer> server;
};

TEST_F(CrossPromoBox, WaitsOutOfViewAndAsksForAnAdvertOnItsFirstFrame) {
  BuildAll();
  EXPECT_EQ(box().transform().localPosition(), glm::vec3(10000.0f));
  EXPECT_EQ(box().gameObject().GetComponent<engine::ui::RectTransform>()->anchoredPosition, glm::vec2(10000.0f));
  EXPECT_EQ(root().crossPromo(), &box());
  world().Get<ServiceSettings>().urlProd = server->origin() + "/v";
  Frame();
  Settle();
  ASSERT_THAT(Paths(), ElementsAre("/v6/ads/request"));
  EXPECT_THAT(server->received()[0].query, ::testing::StartsWith("&game_key=shuriken&game_version="));
  ASSERT_TRUE(box().ad().has_value());
  EXPECT_EQ(box().ad()->name, "Ninja Run");
  EXPECT_EQ(box().nameGame->text, "Ninja Run");
  EXPECT_EQ(video().url(), "https://cdn.example/ninja-run.mp4");
  EXPECT_TRUE(video().isPrepared());
}

struct RetryCase {
  const char* name;
  std::string firstAnswer;
  bool warns;
};

class CrossPromoRetry : public CrossPromoBox, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(CrossPromoRetry, AsksAgainFiveScaledSecondsLater) {
  answers = {GetParam().firstAnswer, kAdvert};
  Start();
  EXPECT_FALSE(box().ad().has_value()) << GetParam().name;
  EXPECT_EQ(logs().Contains("[ServiceKit] cross-promotion reply ignored: "), GetParam().warns) << GetParam().name;
  world().time().SetTimeScale(0.5f);
  harness().StepSeconds(9.8f);  // 4.9 scaled seconds
  Settle();
  EXPECT_EQ(requests.load(), 1u) << GetParam().name;
  harness().StepSeconds(0.4f);
  Settle();
  EXPECT_EQ(requests.load(), 2u) << GetParam().name;
  EXPECT_TRUE(box().ad().has_value()) << GetParam().name;
  EXPECT_EQ(world().time().wantedTimeScale(), 0.5f) << "the box never writes the time scale";
}

INSTANTIATE_TEST_SUITE_P(Cases, CrossPromoRetry,
                         ::testing::Values(RetryCase{"no advert", R"({"data": null})", false},
                                           RetryCase{"not JSON", "<html>503</html>", true},
                                           RetryCase{"bad video",
                                                     R"({"data": {"game_key": "k", "game_id": 1,)"
                                                     R"( "video_id": 2, "device_id": 3, "link": "l",)"
                                                     R"( "video": "ftp://x/v", "name": "N"}})",
                                                     true}));

TEST_F(CrossPromoBox, ShowPlaysThePreparedVideoInViewAndReportsTheDisplay) {
  Start();
  box().Show();
  Frame();
  EXPECT_TRUE(box().inView());
  EXPECT_EQ(box().gameObject().GetComponent<engine::ui::RectTransform>()->anchoredPosition, glm::vec2(0.0f));
  EXPECT_TRUE(video().isPlaying());
  Settle();
  ASSERT_THAT(Paths(), ElementsAre("/v6/ads/request", "/v6/ads/display"));
  EXPECT_THAT(server->received()[1].query,
              EndsWith("&ads_game_key=ninja-run&ads_game_id=12&ads_device_id=99&ads_video_id=3"));
}

TEST_F(CrossPromoBox, APressReportsTheClickAndOpensOnlyWebLinks) {
  answers = {kAdvert};
  Start();
  box().button->Click();
  Settle();
  EXPECT_THAT(Paths(), ElementsAre("/v6/ads/request", "/v6/ads/click"));
  EXPECT_THAT(opener->opened, ElementsAre("https://play.example/ninja-run"));

  answers = {R"({"game_key": "k", "game_id": 1, "video_id": 2, "device_id": 3, "link": "market://details?id=k",)"
             R"( "video": "https://cdn.example/k.mp4", "name": "K"})"};
  requests = 0;
  box().Hide();  // asks for the next advert
  Settle();
  box().button->Click();
  EXPECT_THAT(opener->opened, ElementsAre("https://play.example/ninja-run"));
  EXPECT_TRUE(logs().Contains("refused to open 'market://details?id=k'", engine::LogLevel::Warn));
}

TEST_F(CrossPromoBox, HideAsksForTheNextAdvertWithTheHeldOnesParametersAndLeavesView) {
  Start();
  box().Show();
  Frame();
  Settle();  // the display report first, so that the two requests cannot cross
  box().Hide();
  EXPECT_FALSE(box().inView());
  Settle();
  const auto received = server->received();
  ASSERT_GE(received.size(), 3u);
  EXPECT_EQ(received.back().path, "/v6/ads/request");
  EXPECT_THAT(received.back().query,
              EndsWith("&ads_game_key=ninja-run&ads_game_id=12&ads_device_id=99&ads_video_id=3"));
}

}  // namespace
}  // namespace Korvath::ServiceKit::testing
