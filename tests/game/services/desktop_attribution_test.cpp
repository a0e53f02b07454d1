// The attribution managers on the desktop stand-ins: what reaches events.jsonl, and when.
#include "game/services/sdk/desktop_attribution.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/services/kx_manager.h"
#include "game/services/mmp_manager.h"
#include "game/services/tenjin_manager.h"
#include "screens_fixture.h"

namespace Korvath::ServiceKit::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class DesktopAttribution : public ScreensFixture {
 protected:
  DesktopAttribution() {
    desktopAttribution = true;
    config.MmpAdjustAppToken = "secret-app-token";
  }
  std::vector<std::string> Lines(std::string_view sdk) {
    std::ifstream in(saveDir.path() / "events.jsonl");
    std::vector<std::string> lines;
    const std::string tag = std::string("\"sdk\":\"") + std::string(sdk) + "\"";
    for (std::string line; std::getline(in, line);)
      if (line.find(tag) != std::string::npos) lines.push_back(line);
    return lines;
  }
  std::string Journal() {
    std::ifstream in(saveDir.path() / "events.jsonl");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  TenjinManager& tenjin() {
    return *root().gameObject().FindPath("MmpManager/TenjinManager")->GetComponent<TenjinManager>();
  }
};

TEST_F(DesktopAttribution, TheServicesStartWithTheAdsManagerAndGetOnlyWhatComesAfter) {
  BuildAll();
  ASSERT_TRUE(mmp().initialised());
  const std::vector<std::string> adjust = Lines("adjust");
  ASSERT_EQ(adjust.size(), 1u);
  EXPECT_THAT(adjust[0], HasSubstr(R"("call":"start","app_token_set":true,"environment":"production")"));
  EXPECT_THAT(Journal(), Not(HasSubstr("secret-app-token")));
  mmp().SendEvent("1_level_played");
  const std::vector<std::string> tenjin = Lines("tenjin");
  ASSERT_EQ(tenjin.size(), 6u);
  EXPECT_THAT(tenjin[0], HasSubstr(R"("call":"get_instance","api_key_set":true)"));
  EXPECT_THAT(tenjin[1], HasSubstr(R"("call":"connect")"));
  EXPECT_THAT(tenjin[2], HasSubstr(R"("call":"get_deeplink")"));
  EXPECT_THAT(tenjin[3], HasSubstr(R"("call":"subscribe_impressions")"));
  EXPECT_THAT(tenjin[4], HasSubstr(R"("call":"opt_in")")) << "the player's analytics consent";
  EXPECT_THAT(tenjin[5], HasSubstr(R"("call":"event","name":"1_level_played")"));
  EXPECT_EQ(Lines("adjust").size(), 1u) << "the first service takes no named events";
}

TEST_F(DesktopAttribution, EventsBeforeTheStartAreLost) {
  config.AndroidInterstitial.clear();
  config.AndroidRewarded.clear();
  config.AndroidBanner.clear();  // nothing starts the services
  BuildAll();
  mmp().SendEvent("10_interstitials_watched");
  EXPECT_TRUE(Lines("tenjin").empty());
  EXPECT_TRUE(Lines("adjust").empty());
}

TEST_F(DesktopAttribution, TheDeepLinkAnswerMakesTheSecondServiceInitialised) {
  BuildAll();
  EXPECT_FALSE(tenjin().tenjinData.is_init);
  Frame();
  EXPECT_TRUE(tenjin().tenjinData.is_init);
  EXPECT_TRUE(tenjin().tenjinData.is_first_session) << "a save directory without a journal";
  EXPECT_FALSE(tenjin().tenjinData.clicked_tenjin_link);
  ASSERT_EQ(Lines("tenjin").size(), 6u);
  EXPECT_THAT(Lines("tenjin")[5], HasSubstr(R"("call":"deeplink_answer")"));
}

TEST_F(DesktopAttribution, AnEmptyTokenIsReportedAndTheFirstServiceStaysOff) {
  config.MmpAdjustAppToken.clear();
  BuildAll();
  EXPECT_EQ(logs().Count("[ADJUST] you active adjust but you forget the AppToken"), 1);
  EXPECT_TRUE(Lines("adjust").empty());
}

/// Counts OnMmpsInit from before the services start (created ahead of the ads manager).
class ReadyCounter : public BaseManager {
 public:
  int ready = 0;

 protected:
  void Awake() override {
    BaseManager::Awake();
    kxManager()->mmpManager()->OnMmpsInit.Add(this, [this] { ++ready; });
  }
};

TEST_F(DesktopAttribution, WithBothServicesOffTheReadyEventStillComesOnce) {
  config.MmpAdjust = false;
  config.MmpTenjin = false;
  ReadyCounter* counter = nullptr;
  addManagers = [&, base = addManagers](engine::GameObject& rootObject) {
    counter = &rootObject.world().CreateObject("ReadyCounter", &rootObject).AddComponent<ReadyCounter>();
    base(rootObject);
  };
  BuildAll();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->ready, 1);
  mmp().Init();
  EXPECT_EQ(counter->ready, 1);
  mmp().SendEvent("retention_d1");
  EXPECT_TRUE(Lines("adjust").empty());
  EXPECT_TRUE(Lines("tenjin").empty());
}

}  // namespace
}  // namespace Korvath::ServiceKit::testing
