/*
 * Checks how the attribution manager starts its two services and which events reach them, using a
 * recorder in place of the real SDKs. Init() starts the services the config allows and then raises
 * OnMmpsInit. After that, SendEvent() passes names on as long as analytics consent is not refused.
 * The deep link answer travels the other way, from the recorder's callback into the Tenjin record
 * and the analytics session.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/services/adjust_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/mmp_manager.h"
#include "game/services/tenjin_manager.h"
#include "service_fixture.h"

namespace Korvath::ServiceKit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Attribution = ServiceFixture;

TEST_F(Attribution, InitStartsBothServicesInOrderAndRaisesTheInitEventOnce) {
  Build();
  int raised = 0;
  mmp().OnMmpsInit.Add(this, [&] { ++raised; });
  // The Adjust object stays inactive until Init() switches it on, so building the root alone
  // starts nothing.
  EXPECT_FALSE(mmp().adjustManager->gameObject().activeSelf());
  mmp().Init();
  mmp().Init();
  EXPECT_EQ(raised, 1);
  ASSERT_EQ(attribution.adjustStarts.size(), 1u);
  EXPECT_EQ(attribution.adjustStarts[0].appToken, "test-app-token");
  EXPECT_EQ(attribution.adjustStarts[0].environment, "production");
  EXPECT_EQ(attribution.adjustStarts[0].logLevel, "suppress");
  EXPECT_THAT(attribution.tenjinKeys, ElementsAre("TESTKEY"));
  EXPECT_EQ(attribution.tenjinConnects, 1);
  EXPECT_EQ(attribution.impressionSubscriptions, 1);
  EXPECT_TRUE(mmp().adjustManager->gameObject().activeSelf());
  // Listeners added after the start are never called.
  mmp().OnMmpsInit.Add(this, [&] { ++raised; });
  mmp().Init();
  EXPECT_EQ(raised, 1);
}

TEST_F(Attribution, WithBothServicesOffTheInitEventIsStillRaisedAndEventsAreDropped) {
  config.MmpAdjust = false;
  config.MmpTenjin = false;
  Build();
  bool raised = false;
  mmp().OnMmpsInit.Add(this, [&] { raised = true; });
  mmp().Init();
  // With no service to receive it, the event is simply dropped; callers need not check the config
  // first.
  mmp().SendEvent("x");
  EXPECT_TRUE(raised);
  EXPECT_THAT(attribution.adjustStarts, IsEmpty());
  EXPECT_THAT(attribution.tenjinKeys, IsEmpty());
  EXPECT_THAT(attribution.tenjinEvents, IsEmpty());
}

TEST_F(Attribution, AnEmptyAppTokenWarnsAndStartsOnlyTheSecondService) {
  config.MmpAdjustAppToken = "";
  Build();
  mmp().Init();
  EXPECT_TRUE(logs().Contains("[ADJUST] you active adjust but you forget the AppToken", engine::LogLevel::Warn));
  EXPECT_THAT(attribution.adjustStarts, IsEmpty());
  EXPECT_THAT(attribution.tenjinKeys, ElementsAre("TESTKEY"));
}

TEST_F(Attribution, EventsBeforeTheStartAreLostAndLaterOnesReachOnlyTheSecondService) {
  Build();
  // A direct SendEvent() before Init() is lost, not queued, unlike the launch event that the root
  // holds back until the start.
  mmp().SendEvent("early");
  mmp().Init();
  mmp().SendEvent("late");
  EXPECT_THAT(attribution.tenjinEvents, ElementsAre("late"));
  EXPECT_EQ(attribution.adjustStarts.size(), 1u);  // the first service takes no named events
}

TEST_F(Attribution, RefusedAnalyticsConsentStopsEveryEventAndIsPassedOn) {
  Build();
  data().SetGdprAnalytics(false);
  mmp().Init();
  EXPECT_THAT(attribution.consents, ElementsAre("out"));
  mmp().SendEvent("retention_d1");
  // Raising an event through the data manager meets the same consent check as the direct call
  // above.
  data().IncrementLevelPlayed();
  EXPECT_THAT(attribution.tenjinEvents, IsEmpty());
  // The consent screens store a new answer: the services hear it at once, events flow again.
  data().SetGdprAnalytics(true);
  EXPECT_THAT(attribution.consents, ElementsAre("out", "in"));
  mmp().SendEvent("after");
  EXPECT_THAT(attribution.tenjinEvents, ElementsAre("after"));
}

TEST_F(Attribution, TheDeepLinkFillsTheAttributionRecordOfTheSession) {
  Build();
  harness().StepFrames(1);
  mmp().Init();
  auto& tenjin = dynamic_cast<TenjinManager&>(*mmp().tenjinManager);
  EXPECT_FALSE(tenjin.tenjinData.is_init);
  ASSERT_TRUE(attribution.deeplinkCallback);
  // The flag texts are read without regard to case, so "TRUE" gives true, while "yes" gives false.
  // Keys with no matching field are skipped, and a field with no key, such as referrer, stays
  // unset rather than becoming empty text.
  attribution.deeplinkCallback({{"campaign_id", "c-9"},
                                {"ad_network", "house"},
                                {"clicked_tenjin_link", "TRUE"},
                                {"is_first_session", "yes"},
                                {"unknown", "ignored"}});
  const TenjinData& t = tenjin.tenjinData;
  EXPECT_TRUE(t.is_init);
  EXPECT_EQ(t.campaign_id, "c-9");
  EXPECT_EQ(t.ad_network, "house");
  EXPECT_EQ(t.referrer, std::nullopt);
  EXPECT_TRUE(t.clicked_tenjin_link);
  EXPECT_FALSE(t.is_first_session);
  EXPECT_EQ(analytics().GetSession().tenjin, t);
}

TEST_F(Attribution, ReturningToTheForegroundDoesNotStartTheSecondServiceAgain) {
  Build();
  mmp().Init();
  world().Pause(true);
  world().Pause(false);
  EXPECT_THAT(attribution.tenjinKeys, ElementsAre("TESTKEY"));
}

// Interstitial buckets rise by 1 at counts 1, 5, 10, 15, 20, 25 and 50. Rewarded buckets rise by 8
// at 1, 2, 3, 5, 10, 15 and 20. The first stay within 0 to 7 and the second are multiples of 8, so
// a pair can be added without losing either: 9 interstitials and 4 rewarded give 2 + 24 = 26.
TEST(AttributionBuckets, MapCountsToBucketValues) {
  const std::pair<int, int> inters[] = {{0, 0},  {1, 1},  {4, 1},  {5, 2},  {9, 2},  {10, 3}, {15, 4},
                                        {19, 4}, {20, 5}, {24, 5}, {25, 6}, {49, 6}, {50, 7}, {999, 7}};
  for (const auto& [count, bucket] : inters) EXPECT_EQ(TenjinManager::InterstitialBucket(count), bucket) << count;
  const std::pair<int, int> rewards[] = {{0, 0},  {1, 8},   {2, 16},  {3, 24},  {4, 24},
                                         {5, 32}, {10, 40}, {15, 48}, {19, 48}, {20, 56}};
  for (const auto& [count, bucket] : rewards) EXPECT_EQ(TenjinManager::RewardedBucket(count), bucket) << count;
}

}  // namespace
}  // namespace Korvath::ServiceKit::testing
