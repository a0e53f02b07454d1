/*
 * Runs the adverts manager against the house ad network and watches both sides: what ads()
 * answers, and what the network, the World's clock, the music and the stored rows show. A request
 * that is accepted keeps its continuation until the advert closes or fails to display; a refused
 * one runs it before returning. Interstitials are paced, so most of their tests call Start and
 * then Arm to get past the first refusal and the interval. Settings in config and houseAds are
 * changed before the build, and displays take effect on a later frame.
 */
#include "game/services/ads_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/services/analytics_manager.h"
#include "game/services/gdpr_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/mmp_manager.h"
#include "game/services/rate_manager.h"
#include "game/services/sdk/house_ad_network.h"
#include "game/services/sdk/rating_popup.h"
#include "game/services/service_settings.h"
#include "game/services/sound_manager.h"
#include "screens_fixture.h"

namespace Korvath::ServiceKit::testing {
namespace {

using ::testing::ElementsAre;

constexpr const char* kCardClose = "AdsManager/HouseAdCanvas/Card/BClose";

class AdsManagerTest : public ScreensFixture {
 protected:
  /// Builds everything and lets the SDK start and load (two frames).
  void Start() {
    BuildAll();
    Frame(2);
  }
  /// The first request of the run (refused, it only arms the pacing), then the interval.
  void Arm() {
    ads().ShowInterstitial([] {}, -1.0f, false);
    // The extra tenth of a second puts the clock clearly past the interval, so rounding over many
    // frames does not decide the result.
    harness().StepSeconds(ads().GetInterstitialDelay() + 0.1f);
  }
  /// A continuation that counts its runs.
  std::function<void()> Counting(int& runs) {
    // Holds a reference to the counter, which therefore has to outlive the request.
    return [&runs] { ++runs; };
  }
  bool CardShown() { return network().card().has_value(); }
  // Goes through the card's own button, so closing takes the same path as a player's click.
  void CloseCard() { ButtonAt(kCardClose).Click(); }
  int EventCount(const std::string& key) {
    const auto& events = analytics().GetSession().events;
    // Looks the key up with find, so asking about an event that was not recorded gives 0 and adds
    // no entry to the session.
    auto it = events.find(key);
    return it == events.end() ? 0 : it->second;
  }
};

TEST_F(AdsManagerTest, WithoutAdUnitIdsNothingStartsAndEveryRequestIsAnsweredAtOnce) {
  config.AndroidInterstitial.clear();
  config.AndroidRewarded.clear();
  config.AndroidBanner.clear();
  Start();
  EXPECT_EQ(logs().Count("[ServiceKit][CONFIG][Ads] not init"), 1);
  EXPECT_FALSE(mmp().initialised());
  EXPECT_TRUE(attribution.adjustStarts.empty());
  EXPECT_TRUE(attribution.tenjinKeys.empty());
  EXPECT_FALSE(network().IsInitialized());

  int runs = 0;
  // Even forced requests are refused without ad units, and each still runs its continuation, so
  // the game is not left waiting.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(ads().ShowInterstitial(Counting(runs), -1.0f, true));
  EXPECT_EQ(runs, 3);
  // Starts as true so that the false checked below can only have come from the callback.
  bool rewarded = true;
  EXPECT_FALSE(ads().ShowRewarded([&](bool earned) { rewarded = earned; }));
  EXPECT_FALSE(rewarded);
  ads().HideBanner(false);
  EXPECT_EQ(logs().Count("[ServiceKit][CONFIG][Ads] not init"), 2) << "the banner says it again";
}

TEST_F(AdsManagerTest, StartsTheAttributionServicesAndTheSdkWithTheDeviceAsUser) {
  // Has to be in place before Start, because the key is handed over when the SDK starts.
  world().Get<ServiceSettings>().secrets.adsSdkKey = "sdk-key";
  Start();
  EXPECT_TRUE(mmp().initialised());
  EXPECT_EQ(attribution.adjustStarts.size(), 1u);
  EXPECT_EQ(network().sdkKey(), "sdk-key");
  EXPECT_EQ(network().userId(), KXConfig::deviceKey(world()));
  EXPECT_FALSE(network().userId().empty());
  EXPECT_TRUE(network().userConsent());
  EXPECT_FALSE(network().ageRestricted());
  EXPECT_TRUE(ads().interstitialsEnabled());
  EXPECT_TRUE(ads().rewardedEnabled());
  EXPECT_TRUE(ads().bannerEnabled());
  // Set when the SDK answered (frame 1, before the frame updates), counted down on frames 1 and 2.
  EXPECT_FLOAT_EQ(ads().delayInterstitial(), 20.0f - 2.0f / 60.0f) << "the interval starts with the SDK";
}

struct VerboseCase {
  KXLogCategories logs;
  bool verbose;
};

class AdsVerboseLogging : public AdsManagerTest, public ::testing::WithParamInterface<VerboseCase> {};

TEST_P(AdsVerboseLogging, OnlyTheAdCategoryAloneSwitchesItOn) {
  config.activeLogs = GetParam().logs;
  Start();
  EXPECT_EQ(network().verboseLogging(), GetParam().verbose);
}

// The last case contains the advert category and still expects false: the whole setting is
// compared, not one flag in it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsVerboseLogging,
    ::testing::Values(VerboseCase{KXLogCategories::None, false}, VerboseCase{KXLogCategories::ApplovinMax, true},
                      VerboseCase{KXLogCategories::SKRequests, false},
                      VerboseCase{KXLogCategories::ApplovinMax | KXLogCategories::SKRequests, false}));

TEST_F(AdsManagerTest, TheFirstRequestOfARunOnlyArmsThePacing) {
  Start();
  ASSERT_TRUE(network().IsInterstitialReady("house-interstitial"));
  // The advert is ready, 30 s is well past the 20 s interval and the request is forced, so being
  // the first of the run is the only reason left for the refusal.
  harness().StepSeconds(30.0f);
  int runs = 0;
  EXPECT_FALSE(ads().ShowInterstitial(Counting(runs), -1.0f, true));
  EXPECT_EQ(runs, 1);
  // Gives a wrongly accepted advert time to appear before the check.
  Frame(3);
  EXPECT_FALSE(CardShown());
  EXPECT_TRUE(ads().canDisplayInterstitial());
  EXPECT_TRUE(ads().ShowInterstitial(Counting(runs), -1.0f, false));
  EXPECT_EQ(runs, 1) << "the continuation waits for the advert";
}

// One situation at the moment of the request. The seconds are real ones, counted from the closing
// of an earlier advert, and `shows` is the expected outcome.
struct PacingCase {
  const char* name;
  float secondsSinceClose;
  float timeScale;
  bool force;
  bool ratingPopup;
  bool shows;
};

class InterstitialPacing : public AdsManagerTest, public ::testing::WithParamInterface<PacingCase> {};

// After one advert closes, the interval (20 s) runs in unscaled time again before the next.
TEST_P(InterstitialPacing, ShowsOnlyWhenEveryConditionHolds) {
  const PacingCase& c = GetParam();
  Start();
  Arm();
  // This advert exists to be closed: its closing starts the interval that the case measures.
  ads().ShowInterstitial([] {}, -1.0f, false);
  Frame();
  ASSERT_TRUE(CardShown());
  CloseCard();
  Frame(2);  // the next advert loads
  // Set after the close, because showing and closing an advert change the time scale themselves.
  world().time().SetTimeScale(c.timeScale);
  harness().StepSeconds(c.secondsSinceClose);
  if (c.ratingPopup) ratingPopup().Show(true);

  int runs = 0;
  const bool shown = ads().ShowInterstitial(Counting(runs), -1.0f, c.force);
  EXPECT_EQ(shown, c.shows) << c.name;
  // A refused request has already run its continuation here, while an accepted one still holds it.
  EXPECT_EQ(runs, c.shows ? 0 : 1) << c.name;
  Frame();
  EXPECT_EQ(CardShown(), c.shows) << c.name;
}

// 10 s is short of the 20 s interval, so only force gets through; 21 s is past it. At a scale of
// 0.1 those 21 s would be just 2.1 scaled seconds, so that case fails if the interval ever runs in
// game time. The rating popup blocks even a forced request.
INSTANTIATE_TEST_SUITE_P(Cases, InterstitialPacing,
                         ::testing::Values(PacingCase{"10 s after: too early", 10.0f, 1.0f, false, false, false},
                                           PacingCase{"10 s after, forced", 10.0f, 1.0f, true, false, true},
                                           PacingCase{"21 s after", 21.0f, 1.0f, false, false, true},
                                           PacingCase{"21 real s in slow motion", 21.0f, 0.1f, false, false, true},
                                           PacingCase{"21 real s while frozen", 21.0f, 0.0f, false, false, true},
                                           PacingCase{"rating popup up", 21.0f, 1.0f, false, true, false},
                                           PacingCase{"rating popup up, forced", 21.0f, 1.0f, true, true, false}),
                         [](const auto& param) {
                           std::string n = param.param.name;
                           // Test names may hold only letters, digits and underscores, and must
                           // differ within the suite. "10 s after: too early" becomes
                           // "10_s_after__too_early".
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST_F(AdsManagerTest, NoLoadedAdvertMeansNoAdvert) {
  // Nothing ever loads. With the interval over and the request forced, the missing advert is what
  // refuses it.
  houseAds.fillRate = 0.0f;
  Start();
  Arm();
  int runs = 0;
  EXPECT_FALSE(ads().ShowInterstitial(Counting(runs), -1.0f, true));
  EXPECT_EQ(runs, 1);
}

TEST_F(AdsManagerTest, TheGameIsPausedWhileTheAdvertShowsAndGetsTheScaleItWantsAfterwards) {
  Start();
  sound().PlayMusic("home_loop", 0.5f);
  Arm();
  world().time().SetTimeScale(0.5f);  // slow motion when the advert comes
  Frame();
  int runs = 0;
  ASSERT_TRUE(ads().ShowInterstitial(Counting(runs), -1.0f, false));
  // The music stops within the request itself, while the clock and the counters are checked a
  // frame later, once the advert is up.
  EXPECT_TRUE(sound().musicPlayer()->isPaused());
  Frame();
  EXPECT_TRUE(ads().interstitialVisible());
  EXPECT_TRUE(ads().IsInterstitialOrRewardedVisible());
  EXPECT_EQ(world().time().timeScale(), 0.0f);
  EXPECT_EQ(Row("INTERSTITIALS_NB1"), (KvRow{"int", "1"}));
  EXPECT_EQ(EventCount("interstitial_show"), 1);

  // The new scale is remembered but not applied while the advert holds the clock at 0. On closing,
  // the game gets this 1.0 and not the 0.5 from before the advert.
  world().time().SetTimeScale(1.0f);  // slow motion ended while the advert showed
  // Half a minute passes and the continuation has not run: in this setup the card waits for its
  // close button.
  harness().StepSeconds(30.0f);
  EXPECT_EQ(world().time().timeScale(), 0.0f);
  EXPECT_EQ(runs, 0);
  ButtonAt("AdsManager/HouseAdCanvas/Card/BAdvert").Click();
  EXPECT_EQ(EventCount("interstitial_click"), 1);
  CloseCard();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(ads().interstitialVisible());
  EXPECT_EQ(world().time().timeScale(), 1.0f);
  EXPECT_TRUE(sound().musicPlayer()->isPlaying());
  EXPECT_FLOAT_EQ(ads().delayInterstitial(), 20.0f) << "the interval restarts when the advert closes";
  ASSERT_EQ(analytics().GetSession().ads_interstitial.size(), 1u);
  EXPECT_EQ(analytics().GetSession().ads_interstitial[0].country_code, "FR");
  EXPECT_EQ(analytics().GetSession().ads_interstitial[0].ad_unit_id, "house-interstitial");
  // A few more frames would expose a continuation that runs a second time.
  Frame(3);
  EXPECT_EQ(runs, 1);
}

TEST_F(AdsManagerTest, TheHiddenStepsComeInOrderAroundTheContinuation) {
  Start();
  sound().PlayMusic("home_loop", 0.5f);
  Arm();
  // The checks in this continuation run inside CloseCard, which is how they see the state between
  // two steps of the closing. Arm has used up the interval, so it still reads zero or less here
  // and returns to 20 s only afterwards.
  ASSERT_TRUE(ads().ShowInterstitial(
      [this] {
        // Before the continuation: visible off, time back, new load, music back, overlay gone.
        EXPECT_FALSE(ads().interstitialVisible());
        EXPECT_FALSE(world().time().paused());
        EXPECT_TRUE(sound().musicPlayer()->isPlaying());
        EXPECT_FALSE(ObjectAt("AdsManager/AdsCanvas/IInterstitial").activeSelf());
        // After it: the interval restarts.
        EXPECT_LE(ads().delayInterstitial(), 0.0f);
        EXPECT_FALSE(ads().interstitialPending());
      },
      0.0f, false));
  Frame();
  EXPECT_TRUE(ObjectAt("AdsManager/AdsCanvas/IInterstitial").activeSelf());
  CloseCard();
  Frame(2);
  EXPECT_TRUE(network().IsInterstitialReady("house-interstitial")) << "the next advert was loaded";
}

TEST_F(AdsManagerTest, AFailedDisplayStillRunsTheContinuationOnceAndPutsTheGameBack) {
  // The advert loads normally and the request is accepted; only the display fails, on the next
  // frame. The overlay, the music and the pending flag must then be undone as they are after a
  // normal close.
  houseAds.failDisplays = true;
  Start();
  sound().PlayMusic("home_loop", 0.5f);
  Arm();
  int runs = 0;
  ASSERT_TRUE(ads().ShowInterstitial(Counting(runs), 0.0f, false));
  EXPECT_TRUE(ObjectAt("AdsManager/AdsCanvas/IInterstitial").activeSelf());
  Frame();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(ads().interstitialPending());
  EXPECT_FALSE(ObjectAt("AdsManager/AdsCanvas/IInterstitial").activeSelf());
  EXPECT_TRUE(sound().musicPlayer()->isPlaying());
  EXPECT_FALSE(world().time().paused());
  Frame(2);
  EXPECT_TRUE(network().IsInterstitialReady("house-interstitial")) << "a new load was started";
  Frame(5);
  EXPECT_EQ(runs, 1);
}

// `delai` is the argument under test. A negative value means no overlay and no wait, zero shows
// the overlay without a wait, and a positive one shows it and waits that many scaled seconds.
struct DelayCase {
  float delai;
  bool overlay;
  float secondsBeforeShow;
};

class InterstitialDelay : public AdsManagerTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(InterstitialDelay, OverlayAndDelayFollowTheAskedDelay) {
  const DelayCase& c = GetParam();
  Start();
  Arm();
  world().time().SetTimeScale(0.5f);
  Frame();
  ASSERT_TRUE(ads().ShowInterstitial([] {}, c.delai, false));
  EXPECT_EQ(ObjectAt("AdsManager/AdsCanvas/IInterstitial").activeSelf(), c.overlay);
  // For 1.5 s at half speed, 2 x 1.5 - 0.1 = 2.9 real seconds are 1.45 scaled ones, just too
  // early. The next 0.2 s brings it to 1.55, just past the wait.
  if (c.secondsBeforeShow > 0.0f) {
    // Scaled seconds: at half speed the wait takes twice as long in real time.
    harness().StepSeconds(2.0f * c.secondsBeforeShow - 0.1f);
    EXPECT_FALSE(CardShown());
    harness().StepSeconds(0.2f);
  } else {
    Frame();
  }
  EXPECT_TRUE(CardShown());
  EXPECT_EQ(ObjectAt("AdsManager/AdsCanvas/IInterstitial").activeSelf(), c.overlay) << "until the advert closes";
  CloseCard();
  EXPECT_FALSE(ObjectAt("AdsManager/AdsCanvas/IInterstitial").activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, InterstitialDelay,
                         ::testing::Values(DelayCase{-1.0f, false, 0.0f}, DelayCase{0.0f, true, 0.0f},
                                           DelayCase{1.5f, true, 1.5f}));

TEST_F(AdsManagerTest, ASecondRequestWhileOneWaitsIsAnsweredAtOnce) {
  Start();
  Arm();
  int first = 0, second = 0;
  ASSERT_TRUE(ads().ShowInterstitial(Counting(first), 1.0f, false));
  // Force skips the pacing but not a request that is already waiting. The first continuation is
  // kept and still runs when its own advert closes.
  EXPECT_FALSE(ads().ShowInterstitial(Counting(second), -1.0f, true));
  EXPECT_EQ(second, 1);
  harness().StepSeconds(1.1f);
  CloseCard();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(AdsManagerTest, TheSpinnerTurnsInScaledTime) {
  Start();
  engine::GameObject& loader = ObjectAt("AdsManager/AdsCanvas/IInterstitial/ILoader");
  const glm::quat before = loader.transform().localRotation();
  Frame(20);  // a third of a second: a quarter turn backwards about the depth axis
  // The rotation made since `before`, whatever angle the loader started from.
  const glm::quat turn = glm::inverse(before) * loader.transform().localRotation();
  EXPECT_NEAR(glm::degrees(glm::angle(turn)), 90.0f, 0.5f);
  // The angle itself carries no sign, so the direction is read from the axis: close to -1 on z
  // means a backwards turn.
  EXPECT_LT(glm::axis(turn).z, -0.99f);
  world().time().SetTimeScale(0.0f);
  Frame();
  const glm::quat frozen = loader.transform().localRotation();
  Frame(20);
  EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(frozen) * loader.transform().localRotation())), 0.0f, 0.01f);
}

struct RewardCase {
  float watched;
  bool earned;
};

class RewardedAdverts : public AdsManagerTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedAdverts, TheContinuationHearsWhetherTheRewardWasEarned) {
  Start();
  sound().PlayMusic("home_loop", 0.5f);
  // Keeps each answer in a list, so a continuation called twice would fail the comparison with a
  // single element.
  std::vector<bool> answers;
  ASSERT_TRUE(ads().IsRewardBasedVideo());
  ASSERT_TRUE(ads().ShowRewarded([&](bool earned) { answers.push_back(earned); }));
  EXPECT_TRUE(sound().musicPlayer()->isPaused());
  Frame();
  EXPECT_TRUE(ads().rewardedVisible());
  EXPECT_TRUE(world().time().paused());
  EXPECT_EQ(Row("REWARDEDS_NB1"), (KvRow{"int", "1"}));
  harness().StepSeconds(GetParam().watched);
  CloseCard();
  EXPECT_EQ(answers, std::vector<bool>{GetParam().earned});
  EXPECT_FALSE(world().time().paused());
  EXPECT_TRUE(sound().musicPlayer()->isPlaying());
  EXPECT_EQ(EventCount("rewarded_show"), 1);
  EXPECT_EQ(analytics().GetSession().ads_rewarded.size(), 1u);
}

// The reward depends on how long the card was up: closing after 1 s earns nothing, closing after
// 5.1 s earns it.
INSTANTIATE_TEST_SUITE_P(Cases, RewardedAdverts, ::testing::Values(RewardCase{1.0f, false}, RewardCase{5.1f, true}));

TEST_F(AdsManagerTest, ASecondRewardedRequestIsAnsweredAtOnceAndTheFirstStillHearsBack) {
  Start();
  std::vector<std::string> answers;
  // Makes a callback that writes its label and "+" or "-" into the shared list, so one comparison
  // checks both the order and the results.
  auto record = [&](const char* who) {
    return [&answers, who](bool earned) { answers.push_back(std::string(who) + (earned ? "+" : "-")); };
  };
  ASSERT_TRUE(ads().ShowRewarded(record("first")));
  EXPECT_FALSE(ads().ShowRewarded(record("before display")));  // asked, not displayed yet
  Frame();
  ASSERT_TRUE(ads().rewardedVisible());
  EXPECT_FALSE(ads().ShowRewarded(record("on screen")));
  harness().StepSeconds(5.1f);
  CloseCard();
  // The two refused requests answer at once and so come first, although "first" was asked before
  // them. Neither takes the reward away from the advert on screen.
  EXPECT_EQ(answers, (std::vector<std::string>{"before display-", "on screen-", "first+"}));
  EXPECT_EQ(EventCount("rewarded_show"), 1);
}

TEST_F(AdsManagerTest, TheBannerShowsAtStartAndHidesOnRequest) {
  Start();
  EXPECT_TRUE(network().bannerVisible("house-banner"));
  EXPECT_EQ(network().bannerPlacement("house-banner"), "MY_BANNER_PLACEMENT");
  EXPECT_TRUE(ObjectAt("AdsManager/AdsCanvas/IBanner").activeSelf());
  EXPECT_EQ(EventCount("banner_show"), 1) << "counted at every load";
  EXPECT_EQ(analytics().GetSession().ads_banner.size(), 1u);
  ads().HideBanner(true);
  EXPECT_FALSE(network().bannerVisible("house-banner"));
  // The banner's backing in the game's own canvas has to follow the network's banner, or an empty
  // strip would remain.
  EXPECT_FALSE(ObjectAt("AdsManager/AdsCanvas/IBanner").activeSelf());
  EXPECT_TRUE(ads().bannerHidden());
}

TEST_F(AdsManagerTest, WithoutBannerOnInitTheBannerStaysHidden) {
  config.BannerDisplayOnInit = false;
  Start();
  EXPECT_FALSE(network().bannerVisible("house-banner"));
  EXPECT_FALSE(ObjectAt("AdsManager/AdsCanvas/IBanner").activeSelf());
}

// `startSdk` tells whether frames run before the privacy button is used, and `consentScreens`
// whether the screens or the privacy page should open.
struct PrivacyCase {
  const char* name;
  bool startSdk;
  bool rulesApply;
  bool consentScreens;
};

class DisplayGdpr : public AdsManagerTest, public ::testing::WithParamInterface<PrivacyCase> {};

// Before the SDK has started, the manager goes to the privacy page even where the rules do apply.
// Each case also checks that the two routes exclude each other.
TEST_P(DisplayGdpr, OpensTheConsentScreensOnlyWhereConsentRulesApply) {
  houseAds.consentRulesApply = GetParam().rulesApply;
  BuildAll();
  if (GetParam().startSdk) Frame(2);
  ads().DisplayGDPR();
  EXPECT_EQ(ObjectAt("GdprManager/GdprCanvas").activeSelf(), GetParam().consentScreens) << GetParam().name;
  if (GetParam().consentScreens) {
    EXPECT_TRUE(opener->opened.empty());
  } else {
    EXPECT_THAT(opener->opened, ElementsAre(world().Get<ServiceSettings>().dataPrivacyUrl)) << GetParam().name;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayGdpr,
                         ::testing::Values(PrivacyCase{"before the SDK started", false, true, false},
                                           PrivacyCase{"rules do not apply", true, false, false},
                                           PrivacyCase{"rules apply", true, true, true}));

TEST_F(AdsManagerTest, ClosingTheConsentScreensPassesTheNewConsentAndBringsTheBannerBack) {
  Start();
  ASSERT_TRUE(network().bannerVisible("house-banner"));
  ads().DisplayGDPR();
  EXPECT_FALSE(network().bannerVisible("house-banner")) << "hidden behind the consent screens";
  ButtonAt("GdprManager/GdprCanvas/Step1/BNo").Click();
  ButtonAt("GdprManager/GdprCanvas/Step2/BNext").Click();
  // Consent was on at the start, so one click on the switch turns it off. BAccept then both stores
  // the 0 and passes it to the network.
  ObjectAt("GdprManager/GdprCanvas/Step3/TogAds/Switch").GetComponent<engine::ui::Toggle>()->Click();
  ButtonAt("GdprManager/GdprCanvas/Step3/BAccept").Click();
  EXPECT_FALSE(network().userConsent());
  EXPECT_EQ(Row("GDPR_ADS1"), (KvRow{"int", "0"}));
  EXPECT_TRUE(network().bannerVisible("house-banner"));
  EXPECT_TRUE(ObjectAt("AdsManager/AdsCanvas/IBanner").activeSelf());
}

TEST_F(AdsManagerTest, AFailedLoadIsTriedAgainTwoScaledSecondsLater) {
  houseAds.fillRate = 0.0f;
  Start();
  Frame();  // the first loads failed on frame 2
  int failures = 0;
  // Added after the first failures, so it counts only the retry. It listens to interstitials
  // alone, which keeps the other formats' failures out of the count.
  network().interstitial.onAdLoadFailed.Add(this, [&](const std::string&, const sdk::ErrorInfo&) { ++failures; });
  world().time().SetTimeScale(0.5f);
  // At half speed two scaled seconds take four real ones: 3.9 s gives 1.95, still too early, and
  // the further 0.2 s gives 2.05.
  harness().StepSeconds(3.9f);
  EXPECT_EQ(failures, 0);
  harness().StepSeconds(0.2f);
  EXPECT_EQ(failures, 1);
}

}  // namespace
}  // namespace Korvath::ServiceKit::testing
