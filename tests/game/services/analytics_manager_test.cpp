#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/net/http_client.h"
#include "engine/platform/device.h"
#include "engine/platform/uuid.h"
#include "engine/testing/net/local_http_server.h"
#include "game/services/analytics_keys.h"
#include "game/services/analytics_manager.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/service_interfaces.h"
#include "game/services/service_settings.h"
#include "service_fixture.h"

namespace Korvath::ServiceKit::testing {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

/// An ads manager as analytics sees it: says whether a full-screen advert is up.
class FakeAds : public BaseManager, public FullScreenAdvertState {
 public:
  bool visible = false;
  ServiceRole serviceRole() const override { return ServiceRole::Ads; }
  bool IsInterstitialOrRewardedVisible() const override { return visible; }
};

class FakePush : public BaseManager, public NotificationStatusSource {
 public:
  ServiceRole serviceRole() const override { return ServiceRole::PushNotification; }
  std::string GetStatus() const override { return "authorized"; }
};

class Analytics : public ServiceFixture {
 protected:
  Analytics() {
    world().Get<ServiceSettings>().urlProd = server.origin() + "/v";
    addManagers = [this](engine::GameObject& rootObject) {
      ads = &rootObject.world().CreateObject("Ads", &rootObject).AddComponent<FakeAds>();
    };
  }

  /// The sessions the server received, parsed, in arrival order.
  std::vector<Json> Posts() {
    world().Get<engine::net::HttpClient>().FinishInFlight(3000ms);
    harness().StepFrames(2);
    std::vector<Json> posts;
    for (const auto& e : server.received()) {
      EXPECT_EQ(e.path, "/v6/analytics/session");
      EXPECT_EQ(e.method, "POST");
      posts.push_back(Json::parse(e.body));
    }
    return posts;
  }

  engine::testing::LocalHttpServer server;
  FakeAds* ads = nullptr;
};

std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

TEST_F(Analytics, AWonGameIsPostedWhenTheApplicationGoesToTheBackground) {
  Build();
  harness().StepFrames(1);
  root().OnGameStarted(1);
  harness().StepSeconds(2.0f);
  root().OnGameFinished(true, 0);
  world().Pause(true);
  const auto posts = Posts();
  ASSERT_EQ(posts.size(), 1u);
  const Json& s = posts[0]["session"];
  EXPECT_EQ(s["nb_start"], 0);
  EXPECT_EQ(s["nb_win"], 1);
  EXPECT_EQ(s["nb_lose"], 0);
  ASSERT_EQ(s["games"].size(), 1u);
  EXPECT_EQ(s["games"][0]["status"], "WIN");
  EXPECT_EQ(s["games"][0]["level"], 1);
  EXPECT_NEAR(s["games"][0]["playtime"].get<int>(), 2000, 50);
  EXPECT_TRUE(s["is_first"].get<bool>());
  EXPECT_FALSE(analytics().hasSession());
}

TEST_F(Analytics, DocumentsKeepTheirKeyOrderAndUnsetTextsAreNull) {
  Build();
  harness().StepFrames(1);
  root().OnGameStarted(2);
  world().Pause(true);
  const Json app = Posts().at(0);
  EXPECT_THAT(Keys(app), ElementsAreArray(kAppDataKeys));
  const Json& s = app["session"];
  EXPECT_THAT(Keys(s), ElementsAreArray(kSessionDataKeys));
  EXPECT_THAT(Keys(s["tenjin"]),
              ElementsAre("is_init", "advertising_id", "ad_network", "campaign_id", "campaign_name", "site_id",
                          "referrer", "deferred_deeplink_url", "clicked_tenjin_link", "is_first_session"));
  ASSERT_EQ(s["games"].size(), 1u);
  EXPECT_THAT(Keys(s["games"][0]), ElementsAre("level", "score", "status", "playtime"));
  EXPECT_TRUE(s["tenjin"]["campaign_id"].is_null());
  EXPECT_EQ(app["device_platform"], 2);
  EXPECT_EQ(app["sdk_version"], "1.30.0");
  EXPECT_EQ(app["device_key"], world().Get<engine::platform::Device>().deviceKey());
  EXPECT_EQ(s["mmp"], "ADJUST");
  EXPECT_EQ(s["mediation"], "APPLOVIN");
  EXPECT_EQ(s["bundleID"], "com.korvath.shurikencup");
  EXPECT_EQ(s["app_tracking_status"], "");
  EXPECT_EQ(s["push_notif_status"], "");
  EXPECT_TRUE(s["inApps"].is_array() && s["inApps"].empty());
  EXPECT_TRUE(s["events"].is_object());
}

TEST_F(Analytics, ARunningGameIsPostedWithItsTimeSoFarAndAReplacedOneKeepsStart) {
  Build();
  harness().StepFrames(1);
  root().OnGameStarted(1);
  harness().StepSeconds(1.0f);
  root().OnGameStarted(2);  // the first match was left without a result
  harness().StepSeconds(0.5f);
  world().Pause(true);
  const Json s = Posts().at(0)["session"];
  EXPECT_EQ(s["nb_start"], 2);
  ASSERT_EQ(s["games"].size(), 2u);
  EXPECT_EQ(s["games"][0]["status"], "START");
  EXPECT_NEAR(s["games"][0]["playtime"].get<int>(), 1000, 40);
  EXPECT_EQ(s["games"][1]["status"], "START");
  EXPECT_NEAR(s["games"][1]["playtime"].get<int>(), 500, 40);
}

TEST_F(Analytics, TheForegroundOpensAFreshSessionWhileFrameFiguresKeepAccumulating) {
  harness().SetFrameDelta(0.25f);
  Build();
  harness().StepFrames(10);  // the load frames: 2.5 s, rounds to 2 (half to even)
  harness().StepFrames(8);   // 2 s of play
  root().OnGameStarted(1);
  root().OnGameFinished(false, 3.5f);
  world().Pause(true);
  // Two posts in flight at once reach the server's threads in either order: the first session
  // lands before the second is sent.
  world().Get<engine::net::HttpClient>().FinishInFlight(3000ms);
  harness().StepFrames(4);  // background frames still count
  world().Pause(false);
  harness().StepFrames(4);
  world().Pause(true);
  const auto posts = Posts();
  ASSERT_EQ(posts.size(), 2u);
  const Json& first = posts[0]["session"];
  const Json& second = posts[1]["session"];
  EXPECT_TRUE(engine::platform::IsUuidText(first["key"].get<std::string>()));
  EXPECT_TRUE(engine::platform::IsUuidText(second["key"].get<std::string>()));
  EXPECT_NE(first["key"], second["key"]);
  EXPECT_EQ(first["time_load"], 2);
  EXPECT_EQ(first["time_no_ads"], 2);
  EXPECT_EQ(first["fps"], 4);
  EXPECT_EQ(first["nb_lose"], 1);
  ASSERT_EQ(first["games"].size(), 1u);
  EXPECT_EQ(first["games"][0]["score"], 3.5);
  EXPECT_EQ(second["games"].size(), 0u);
  EXPECT_EQ(second["nb_lose"], 0);
  EXPECT_EQ(second["time_no_ads"], 4);  // 16 frames of 0.25 s since the load
  EXPECT_EQ(second["time_load"], 2);
  EXPECT_TRUE(second["is_first"].get<bool>());  // still the first launch of the installation
}

TEST_F(Analytics, FramesWithAFullScreenAdvertAreCountedApart) {
  harness().SetFrameDelta(0.1f);
  Build();
  harness().StepFrames(10);
  harness().StepFrames(20);
  ads->visible = true;
  harness().StepFrames(35);  // 3.5 s with an advert: rounds to 4
  ads->visible = false;
  world().Pause(true);
  const Json s = Posts().at(0)["session"];
  EXPECT_EQ(s["time_no_ads"], 2);
  EXPECT_EQ(s["time_ads"], 4);
  EXPECT_EQ(s["fps_ads"], 10);
  EXPECT_EQ(s["fps_no_ads"], 10);
  EXPECT_EQ(s["fps"], 10);
  EXPECT_EQ(s["time_load"], 1);
}

TEST_F(Analytics, EventCountersAddUpAndOnlyCustomKeysZeroToFifteenCount) {
  Build();
  harness().StepFrames(1);
  AnalyticsManager& a = analytics();
  a.InterstitialShow();
  a.InterstitialShow();
  a.InterstitialClick();
  a.RewardedShow();
  a.RewardedClick();
  a.BannerShow();
  a.BannerClick();
  a.AddCustomEvent(3, 2);
  a.AddCustomEvent(3, 2);
  a.AddCustomEvent(0, 1);
  a.AddCustomEvent(15, 1);
  a.AddCustomEvent(16, 1);
  a.AddCustomEvent(-1, 1);
  const std::map<std::string, int> expected = {
      {"interstitial_show", 2}, {"interstitial_click", 1}, {"rewarded_show", 1},
      {"rewarded_click", 1},    {"banner_show", 1},        {"banner_click", 1},
      {"custom_event_3", 4},    {"custom_event_0", 1},     {"custom_event_15", 1},
  };
  EXPECT_EQ(a.GetSession().events, expected);
}

TEST_F(Analytics, ARefusedConsentPostsNothing) {
  Build();
  harness().StepFrames(1);
  data().SetGdprAnalytics(false);
  root().OnGameStarted(1);
  world().Pause(true);
  EXPECT_TRUE(Posts().empty());
  EXPECT_TRUE(logs().Contains("analytics consent refused"));
  EXPECT_FALSE(analytics().hasSession());
}

TEST_F(Analytics, ThePushStatusAndTheAdvertisingIdAreReadAtEachPost) {
  addManagers = [](engine::GameObject& rootObject) {
    rootObject.world().CreateObject("Push", &rootObject).AddComponent<FakePush>();
  };
  Build();
  harness().StepFrames(1);
  data().SetAdvertisingId("ad-7");
  world().Pause(true);
  const Json app = Posts().at(0);
  EXPECT_EQ(app["device_advertising_id"], "ad-7");
  EXPECT_EQ(app["session"]["push_notif_status"], "authorized");
}

TEST_F(Analytics, AFailedPostIsAlwaysWarnedAbout) {
  world().Get<ServiceSettings>().urlProd =
      "http://127.0.0.1:" + std::to_string(engine::testing::ClosedLoopbackPort()) + "/v";
  Build();
  harness().StepFrames(1);
  world().Pause(true);
  world().Get<engine::net::HttpClient>().FinishInFlight(3000ms);
  harness().StepFrames(2);
  EXPECT_TRUE(logs().Contains("analytics session post failed", engine::LogLevel::Warn));
}

TEST_F(Analytics, NothingIsPostedBeforeTheFirstFrameOrWithoutASession) {
  Build();
  world().Pause(true);  // before the first frame
  world().Pause(false);
  harness().StepFrames(1);
  world().Pause(true);
  world().Pause(true);  // already posted: no session left
  EXPECT_EQ(Posts().size(), 1u);
}

TEST(AnalyticsRounding, TiesGoToTheEvenNeighbour) {
  const std::pair<double, double> cases[] = {{0.5, 0},    {1.5, 2}, {2.5, 2},  {3.5, 4},  {2.4999, 2},
                                             {2.5001, 3}, {0, 0},   {-0.5, 0}, {-1.5, -2}};
  for (const auto& [in, out] : cases) EXPECT_EQ(AnalyticsManager::RoundHalfEven(in), out) << in;
  EXPECT_EQ(AnalyticsManager::Rate(0, 1.0), 0.0f);
  EXPECT_EQ(AnalyticsManager::Rate(10, 0.0), 0.0f);
  EXPECT_EQ(AnalyticsManager::Rate(5, 2.0), 2.0f);  // 2.5 per second
  EXPECT_EQ(AnalyticsManager::Rate(7, 2.0), 4.0f);  // 3.5 per second
}

}  // namespace
}  // namespace Korvath::ServiceKit::testing
