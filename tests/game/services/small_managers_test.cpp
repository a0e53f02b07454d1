// The offline overlay, the rating popup, notifications and the social SDK start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/fb_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/no_internet_manager.h"
#include "game/services/push_notification_manager.h"
#include "game/services/rate_manager.h"
#include "game/services/sdk/rating_popup.h"
#include "game/services/sdk/service_sdks.h"
#include "game/services/sdk/social_sdk.h"
#include "screens_fixture.h"

namespace Korvath::ServiceKit::testing {
namespace {

using SmallManagers = ScreensFixture;

TEST_F(SmallManagers, TheOfflineOverlayFollowsReachability) {
  BuildAll();
  EXPECT_FALSE(offline().overlayShown());
  reachability->SetReachable(false);
  // The test asks for the check itself after each change of reachability, so it does not depend on
  // when the manager would next check by itself.
  offline().CheckInternet();
  EXPECT_TRUE(offline().overlayShown());
  EXPECT_TRUE(ObjectAt("NoInternetManager/NoInternetCanvas").activeSelf());
  reachability->SetReachable(true);
  offline().CheckInternet();
  EXPECT_FALSE(offline().overlayShown());
}

TEST_F(SmallManagers, TheRatingPopupGetsTheStoreIdsOnlyWhenItMayShow) {
  config.appleId = "1234567";
  config.RateBoxShow = true;
  BuildAll();
  Frame();
  EXPECT_EQ(ratingPopup().appleId(), "1234567");
  // Unlike the Apple id, which comes from the configuration, the Android id is worked out from the
  // world.
  EXPECT_EQ(ratingPopup().androidId(), KXConfig::GetAndroidId(world()));
}

TEST_F(SmallManagers, WithoutRateBoxShowNoIdsAndNoPopupAfterAWin) {
  BuildAll();
  Frame();
  // RateBoxShow is left at its default, which must count as off: no id reaches the popup, and even
  // a win does not open it.
  EXPECT_EQ(ratingPopup().androidId(), "");
  rate().OnGameFinished(true);
  EXPECT_FALSE(rate().IsShow());
}

TEST_F(SmallManagers, TheRatingPopupScreenShowsItAndItsButtonsAnswer) {
  config.RateBoxShow = true;
  BuildAll();
  Frame();
  // A lost game comes first to show that only a win brings the popup up.
  rate().OnGameFinished(false);
  EXPECT_FALSE(rate().IsShow());
  rate().OnGameFinished(true);
  EXPECT_TRUE(rate().IsShow());
  EXPECT_TRUE(ObjectAt("RateManager/RatingCanvas/Popup").activeSelf());
  ButtonAt("RateManager/RatingCanvas/Popup/Panel/BLater").Click();
  EXPECT_FALSE(rate().IsShow());
  EXPECT_FALSE(ObjectAt("RateManager/RatingCanvas/Popup").activeSelf());
  // Opens the popup directly, without another finished game, so that the second button can be
  // tried after the first has closed it.
  rate().Show(true);
  ButtonAt("RateManager/RatingCanvas/Popup/Panel/BRate").Click();
  EXPECT_FALSE(rate().IsShow());
}

TEST_F(SmallManagers, NotificationsReportAnEmptyStatusToAnalytics) {
  BuildAll();
  EXPECT_EQ(root().pushNotificationManager()->GetStatus(), "");
  // No expectation follows: the call only has to return for a notification that this test never
  // scheduled.
  root().pushNotificationManager()->DeleteNotification("daily");
}

/// A social SDK whose screen the test can open, answering its start on the next pump.
class ScriptedSocial final : public sdk::SocialSdk {
 public:
  bool IsInitialized() const override { return initialized; }
  // Only stores the callbacks and the id. An empty `appId` therefore tells a test that Init was
  // not called with a real id.
  void Init(const std::string& id, std::function<void()> onInitialized, std::function<void(bool)> onShown) override {
    appId = id;
    _onInitialized = std::move(onInitialized);
    onGameShown = std::move(onShown);
  }
  void ActivateApp() override { ++activations; }
  // Sets `initialized` before the callback runs, so the receiver can ask for the result; it is
  // called after a failed start too. The exchange empties the member first, which limits each
  // start to one answer.
  void Pump(float) override {
    if (!_onInitialized) return;
    initialized = succeeds;
    std::exchange(_onInitialized, nullptr)();
  }
  bool initialized = false;
  bool succeeds = true;
  int activations = 0;
  std::string appId;
  std::function<void(bool)> onGameShown;

 private:
  std::function<void()> _onInitialized;
};

class SocialStart : public ScreensFixture {
 protected:
  /// Builds with the scripted social SDK in place of the desktop one.
  void Start(bool alreadyStarted = false) {
    // The swap must happen before the managers are built, because the start is requested during
    // BuildAll. `sdkSocial` is a plain pointer to an object that the world's ServiceSdks owns, so
    // it is valid only while that object stays in place.
    beforeBuild = [this, alreadyStarted] {
      auto social = std::make_unique<ScriptedSocial>();
      social->initialized = alreadyStarted;
      sdkSocial = social.get();
      world().Get<sdk::ServiceSdks>().social = std::move(social);
    };
    BuildAll();
  }
  ScriptedSocial* sdkSocial = nullptr;
};

TEST_F(SocialStart, WithoutAnAppIdTheSocialSdkIsNotStarted) {
  Start();
  EXPECT_EQ(logs().Count("[ServiceKit][CONFIG][FB] not init: no FbAppId, the social SDK is not started"), 1);
  EXPECT_FALSE(fb().isEnabled());
  EXPECT_EQ(sdkSocial->appId, "");
}

TEST_F(SocialStart, StartsAndReportsTheActivationOnceReady) {
  config.FbAppId = "424242";
  Start();
  EXPECT_TRUE(fb().isEnabled());
  EXPECT_EQ(sdkSocial->appId, "424242");
  // The start has been requested but not answered; the answer comes with the pump in the next
  // frame.
  EXPECT_EQ(sdkSocial->activations, 0);
  Frame();
  EXPECT_EQ(sdkSocial->activations, 1);
}

TEST_F(SocialStart, AFailedStartIsLogged) {
  config.FbAppId = "424242";
  Start();
  // Setting this after Start is still in time, since the value is read in the first pump.
  sdkSocial->succeeds = false;
  Frame();
  EXPECT_EQ(sdkSocial->activations, 0);
  EXPECT_TRUE(logs().Contains("[FB] Failed to Initialize the Facebook SDK", engine::LogLevel::Warn));
}

TEST_F(SocialStart, TheSdksScreenHoldsAPauseAndGivesBackTheWantedScale) {
  config.FbAppId = "424242";
  Start();
  Frame();
  world().time().SetTimeScale(0.1f);
  sdkSocial->onGameShown(false);
  EXPECT_EQ(world().time().timeScale(), 0.0f);
  // While the SDK's screen holds the game at 0, a new scale is only remembered. Closing the screen
  // must give 1.0, the latest wanted value, and not the 0.1 from before it opened.
  world().time().SetTimeScale(1.0f);
  sdkSocial->onGameShown(true);
  EXPECT_EQ(world().time().timeScale(), 1.0f);
}

TEST_F(SocialStart, AnAlreadyStartedSocialSdkIsOnlyToldOfTheActivation) {
  config.FbAppId = "424242";
  Start(true);
  // No frame has run: with the SDK already initialised, the activation is reported during the
  // build.
  EXPECT_EQ(sdkSocial->activations, 1);
  EXPECT_EQ(sdkSocial->appId, "") << "not started again";
}

}  // namespace
}  // namespace Korvath::ServiceKit::testing
