/*
 * Drives HouseAdNetwork by hand through loading, showing, clicking and closing adverts, and
 * compares the recorded event lines with the expected ones. Time passes for the network only when
 * it is pumped, so a test decides exactly when a delay runs out. Load and show requests are
 * answered by a later Pump, while ClickCard and CloseCard raise their events at once. Most checks
 * run on a shared fixture whose cards stay open until closed; the fill, failure and auto-close
 * tests build their own network because they need other settings.
 */
#include "game/services/sdk/house_ad_network.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"
#include "game/services/sdk/service_sdks.h"
#include "tests/game/services/sdk/ad_event_recorder.h"

namespace Korvath::ServiceKit::sdk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The delays are whole multiples of the fixture's 0.1 s step, so a 1 s load finishes on the tenth
// step. Fields not set here, such as the revenues, keep their defaults, and tests read those back
// through Quick().
HouseAdSettings Quick() {
  HouseAdSettings s;
  s.initDelaySeconds = 0.5f;
  s.loadDelaySeconds = 1.0f;
  s.interstitialAutoCloseSeconds = 3.0f;
  s.rewardedSeconds = 5.0f;
  s.bannerRefreshSeconds = 30.0f;
  return s;
}

class HouseAdNetworkTest : public ::testing::Test {
 protected:
  // With autoClose false, the interstitial and rewarded lengths in the settings do not close a
  // card; the test has to call CloseCard.
  explicit HouseAdNetworkTest(HouseAdSettings s = Quick(), bool autoClose = false)
      : network(harness.world(), s, autoClose, nullptr), events(network) {}

  /// Pumps in steps of 0.1 s.
  void Pump(float seconds) {
    // Rounding matters because a float product can land just under a whole number, and truncation
    // would then lose a step.
    for (long i = std::lround(seconds * 10.0f); i > 0; --i) network.Pump(0.1f);
  }
  // Brings an interstitial to the ready state and drops its load line, so the calling test starts
  // with no recorded events. The 1 s matches the load delay in Quick(). A failed ASSERT here
  // leaves only this helper, not the test that called it.
  void Loaded(const std::string& unit) {
    network.LoadInterstitial(unit);
    Pump(1.0f);
    ASSERT_TRUE(network.IsInterstitialReady(unit));
    events.TakeLines();
  }

  // Declaration order matters: the network is built on the harness's world and the recorder
  // subscribes to the network, so destruction runs in the reverse order.
  engine::testing::Harness harness;
  HouseAdNetwork network;
  testing::AdEventRecorder events;
};

TEST_F(HouseAdNetworkTest, StartsAfterItsDelayWithTheConsentStateAndCountry) {
  network.InitializeSdk();
  network.InitializeSdk();  // a second start changes nothing
  // Four steps stay below the 0.5 s start delay and the fifth reaches it. The single line at the
  // end also shows that the repeated call did not start the SDK twice.
  Pump(0.4f);
  EXPECT_FALSE(network.IsInitialized());
  EXPECT_THAT(events.lines, IsEmpty());
  Pump(0.1f);
  EXPECT_TRUE(network.IsInitialized());
  EXPECT_THAT(events.lines, ElementsAre("initialised 1 FR"));
}

TEST_F(HouseAdNetworkTest, AFullLoadShowAndCloseOfAnInterstitial) {
  network.LoadInterstitial("inter");
  Pump(0.9f);
  EXPECT_FALSE(network.IsInterstitialReady("inter"));
  Pump(0.1f);
  EXPECT_TRUE(network.IsInterstitialReady("inter"));
  EXPECT_FALSE(network.IsRewardedAdReady("inter"));
  EXPECT_THAT(events.TakeLines(), ElementsAre("interstitial loaded inter"));

  network.ShowInterstitial("inter");
  EXPECT_THAT(events.lines, IsEmpty()) << "nothing is raised inside the call";
  EXPECT_FALSE(network.card().has_value());
  // Showing waits for the next Pump but needs no time to pass, so a step of zero seconds is
  // enough.
  network.Pump(0.0f);
  ASSERT_TRUE(network.card().has_value());
  EXPECT_EQ(network.card()->kind, AdKind::Interstitial);
  EXPECT_FALSE(network.IsInterstitialReady("inter")) << "shown adverts are used up";
  EXPECT_THAT(events.TakeLines(), ElementsAre("interstitial displayed inter", "interstitial revenue inter"));

  // Ten seconds is well past the 3 s auto-close length, so the card would be gone if that length
  // applied here.
  Pump(10.0f);
  EXPECT_TRUE(network.card().has_value()) << "with a window the player closes the card";
  // No Pump follows these two calls, so their lines must have been raised inside them.
  network.ClickCard();
  network.CloseCard();
  EXPECT_FALSE(network.card().has_value());
  EXPECT_THAT(events.TakeLines(), ElementsAre("interstitial clicked inter", "interstitial hidden inter"));
  network.CloseCard();  // nothing on screen any more
  EXPECT_THAT(events.lines, IsEmpty());
}

TEST_F(HouseAdNetworkTest, EveryImpressionPaysAWellFormedMadeUpRevenue) {
  std::set<std::string> creatives;
  for (int i = 0; i < 3; ++i) {
    // An advert is used up when shown, so each round needs a fresh load.
    Loaded("inter");
    network.ShowInterstitial("inter");
    network.Pump(0.0f);
    network.CloseCard();
  }
  ASSERT_EQ(events.paid.size(), 3u);
  for (const AdInfo& info : events.paid) {
    EXPECT_EQ(info.adUnitIdentifier, "inter");
    EXPECT_EQ(info.networkName, "HouseAds");
    EXPECT_EQ(info.networkPlacement, "house_interstitial");
    EXPECT_DOUBLE_EQ(info.revenue, Quick().interstitialRevenue);
    creatives.insert(info.creativeIdentifier);
  }
  EXPECT_EQ(creatives.size(), 3u) << "each impression has its own creative id";
}

TEST_F(HouseAdNetworkTest, ShowingWithoutALoadedAdvertFailsOnTheNextPump) {
  network.ShowInterstitial("inter");
  network.ShowRewardedAd("reward");
  EXPECT_THAT(events.lines, IsEmpty());
  // One Pump answers both waiting requests, in the order they were made.
  network.Pump(0.0f);
  EXPECT_THAT(events.TakeLines(),
              ElementsAre("interstitial display failed inter -24", "rewarded display failed reward -24"));
  EXPECT_FALSE(network.card().has_value());
}

TEST_F(HouseAdNetworkTest, ASecondAdvertCannotShowOverTheCard) {
  Loaded("inter");
  network.ShowInterstitial("inter");
  network.Pump(0.0f);
  // Loading goes on while the card is open, so the refusal below is about the card on screen and
  // not about an advert that was never requested. It is reported with the same code, -24, as
  // showing without a load.
  network.LoadRewardedAd("reward");
  Pump(1.0f);
  events.TakeLines();
  network.ShowRewardedAd("reward");
  network.Pump(0.0f);
  EXPECT_THAT(events.TakeLines(), ElementsAre("rewarded display failed reward -24"));
  // The refused advert must leave the first card in place.
  EXPECT_EQ(network.card()->adUnitId, "inter");
}

struct RewardCase {
  // Seconds pumped between the advert appearing and CloseCard.
  float closedAfter;
  std::vector<std::string> lines;
};

class RewardedCard : public HouseAdNetworkTest, public ::testing::WithParamInterface<RewardCase> {};

// The boundary is the 5 s set in Quick(): 4.9 s is 49 steps and gives only the hidden line, while
// 5.0 s is 50 steps and gives the reward line first. Listeners can therefore count on knowing
// about the reward by the time the advert is hidden.
TEST_P(RewardedCard, PaysTheRewardBeforeHiddenOnlyAfterItsFullLength) {
  network.LoadRewardedAd("reward");
  Pump(1.0f);
  network.ShowRewardedAd("reward");
  network.Pump(0.0f);
  events.TakeLines();
  Pump(GetParam().closedAfter);
  network.CloseCard();
  EXPECT_EQ(events.lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedCard,
                         ::testing::Values(RewardCase{0.0f, {"rewarded hidden reward"}},
                                           RewardCase{4.9f, {"rewarded hidden reward"}},
                                           RewardCase{5.0f, {"rewarded reward reward", "rewarded hidden reward"}},
                                           RewardCase{8.0f, {"rewarded reward reward", "rewarded hidden reward"}}));

// Expected lines for one mix of fill rate and failure switch. failLoads overrides the rate: with a
// rate of 1.0 and the switch on, both loads still fail, with code -1 where a missed fill gives
// 204.
struct FillCase {
  const char* name;
  float fillRate;
  bool failLoads;
  std::vector<std::string> lines;
};

class Fill : public ::testing::TestWithParam<FillCase> {};

TEST_P(Fill, LoadsFillOrFailAsConfigured) {
  HouseAdSettings s = Quick();
  s.fillRate = GetParam().fillRate;
  s.failLoads = GetParam().failLoads;
  engine::testing::Harness harness;
  HouseAdNetwork network(harness.world(), s, false, nullptr);
  testing::AdEventRecorder events(network);
  network.LoadInterstitial("inter");
  network.LoadRewardedAd("reward");
  // One step as long as the load delay finishes both loads, and their results come in request
  // order.
  network.Pump(1.0f);
  EXPECT_EQ(events.lines, GetParam().lines) << GetParam().name;
  // The first line belongs to the interstitial, so it also tells whether that advert should be
  // ready.
  EXPECT_EQ(network.IsInterstitialReady("inter"), GetParam().lines[0] == "interstitial loaded inter");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fill,
    ::testing::Values(
        FillCase{"always", 1.0f, false, {"interstitial loaded inter", "rewarded loaded reward"}},
        FillCase{"never", 0.0f, false, {"interstitial load failed inter 204", "rewarded load failed reward 204"}},
        FillCase{"switched off", 1.0f, true, {"interstitial load failed inter -1", "rewarded load failed reward -1"}}));

TEST(HouseAdNetworkFill, AHalfRateFillsAboutHalfAndRepeatsForTheSameSeed) {
  HouseAdSettings s = Quick();
  s.fillRate = 0.5f;
  // Each run builds a new world and network from the same settings, so the random draws start
  // again from the same seed and the full event lists can be compared.
  auto run = [&] {
    engine::testing::Harness harness;
    HouseAdNetwork network(harness.world(), s, false, nullptr);
    testing::AdEventRecorder events(network);
    for (int i = 0; i < 200; ++i) {
      network.LoadInterstitial("inter");
      network.Pump(1.0f);
      // Showing and closing a filled advert uses it up and clears the screen, so every round
      // starts from the same state.
      if (network.IsInterstitialReady("inter")) {
        network.ShowInterstitial("inter");
        network.Pump(0.0f);
        network.CloseCard();
      }
    }
    return events.lines;
  };
  const std::vector<std::string> first = run();
  const auto loaded = std::count(first.begin(), first.end(), "interstitial loaded inter");
  // With 200 tries at one half, about 100 fills are expected with a standard deviation near 7, so
  // the limits lie more than four deviations away.
  EXPECT_GT(loaded, 70);
  EXPECT_LT(loaded, 130);
  EXPECT_EQ(run(), first);
}

TEST(HouseAdNetworkFailures, AFailedDisplayUsesTheAdvertUp) {
  HouseAdSettings s = Quick();
  s.failDisplays = true;
  engine::testing::Harness harness;
  HouseAdNetwork network(harness.world(), s, false, nullptr);
  testing::AdEventRecorder events(network);
  network.LoadInterstitial("inter");
  network.Pump(1.0f);
  network.ShowInterstitial("inter");
  // Checked before the Pump: ShowInterstitial takes the advert at once, although the failure is
  // reported later.
  EXPECT_FALSE(network.IsInterstitialReady("inter"));
  network.Pump(0.0f);
  EXPECT_THAT(events.lines, ElementsAre("interstitial loaded inter", "interstitial display failed inter -1"));
  EXPECT_FALSE(network.card().has_value());
}

// The card closes itself on the network's own (unscaled) clock: the SDKs are pumped by the
// World every frame even while the game's time scale is 0.
TEST(HouseAdNetworkAutoClose, CardsCloseThemselvesInUnscaledTimeWhileTheGameIsFrozen) {
  engine::testing::Harness harness;
  auto owned = std::make_unique<HouseAdNetwork>(harness.world(), Quick(), true, nullptr);
  // Taken before the move below; the network keeps its address when ownership passes to
  // ServiceSdks.
  HouseAdNetwork& network = *owned;
  // Once installed here, the network is pumped by the world's frames, so the test steps the
  // harness and never calls Pump itself.
  harness.world().Get<ServiceSdks>().ads = std::move(owned);
  testing::AdEventRecorder events(network);
  network.LoadInterstitial("inter");
  network.LoadRewardedAd("reward");
  harness.StepSeconds(1.0f);
  events.TakeLines();

  harness.world().time().SetTimeScale(0.0f);
  network.ShowInterstitial("inter");
  harness.StepFrames(1);
  ASSERT_TRUE(network.card().has_value());
  // This stops just short of the 3 s limit, and the next 0.2 s crosses it. The margins of about a
  // tenth of a second keep the test from depending on the exact frame.
  harness.StepSeconds(2.9f);
  EXPECT_TRUE(network.card().has_value());
  harness.StepSeconds(0.2f);
  EXPECT_FALSE(network.card().has_value());

  network.ShowRewardedAd("reward");
  harness.StepFrames(1);
  // Just over the 5 s rewarded length, so the card closes itself with the reward line before the
  // hidden one.
  harness.StepSeconds(5.1f);
  EXPECT_FALSE(network.card().has_value());
  EXPECT_THAT(events.lines, ElementsAre("interstitial displayed inter", "interstitial revenue inter",
                                        "interstitial hidden inter", "rewarded displayed reward",
                                        "rewarded revenue reward", "rewarded reward reward", "rewarded hidden reward"));
}

TEST_F(HouseAdNetworkTest, BannersLoadOnCreationAndRefreshOnlyWhileShown) {
  // Set before the banner exists, so its first revenue event already carries the placement.
  network.SetBannerPlacement("banner", "MY_BANNER_PLACEMENT");
  network.CreateBanner("banner", BannerPosition::BottomCenter);
  network.CreateBanner("banner", BannerPosition::BottomCenter);  // already there
  Pump(1.0f);
  EXPECT_THAT(events.TakeLines(), ElementsAre("banner loaded banner", "banner revenue banner"));
  EXPECT_EQ(events.paid.back().placement, "MY_BANNER_PLACEMENT");
  EXPECT_DOUBLE_EQ(events.paid.back().revenue, Quick().bannerRevenue);
  EXPECT_FALSE(network.bannerVisible("banner"));
  // Longer than the 30 s refresh period, yet nothing may be recorded because the banner was never
  // shown.
  Pump(31.0f);
  EXPECT_THAT(events.lines, IsEmpty()) << "a hidden banner does not refresh";

  network.ShowBanner("banner");
  EXPECT_TRUE(network.bannerVisible("banner"));
  // 31 s covers one refresh period but not two, so one loaded line and one revenue line are
  // expected.
  Pump(31.0f);
  EXPECT_THAT(events.TakeLines(), ElementsAre("banner loaded banner", "banner revenue banner"));
  network.HideBanner("banner");
  EXPECT_FALSE(network.bannerVisible("banner"));
}

TEST_F(HouseAdNetworkTest, VerboseLoggingIsTheSdksOwnSwitch) {
  engine::testing::LogCapture log(harness.world().log());
  network.LoadInterstitial("inter");
  Pump(1.0f);
  // The load above ran with the switch off, so nothing tagged may have been logged.
  EXPECT_EQ(log.Count("[HouseAds]"), 0);
  network.SetVerboseLogging(true);
  network.ShowInterstitial("inter");
  network.Pump(0.0f);
  EXPECT_TRUE(log.Contains("[HouseAds] interstitial inter displayed"));
}

TEST_F(HouseAdNetworkTest, KeepsConsentUserAndDebuggerCalls) {
  network.SetSdkKey("key");
  network.SetUserId("device-1");
  network.SetHasUserConsent(true);
  network.SetIsAgeRestrictedUser(false);
  // Called twice because the network counts openings instead of keeping a flag.
  network.ShowMediationDebugger();
  network.ShowMediationDebugger();
  EXPECT_EQ(network.sdkKey(), "key");
  EXPECT_EQ(network.userId(), "device-1");
  EXPECT_TRUE(network.userConsent());
  EXPECT_FALSE(network.ageRestricted());
  EXPECT_EQ(network.mediationDebuggerOpenings(), 2);
}

}  // namespace
}  // namespace Korvath::ServiceKit::sdk
