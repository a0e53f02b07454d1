/*
 * Checks the values the data manager keeps between launches, through its getters and as raw rows
 * in the store. Build starts from a fresh installation, while Launch starts again on the same
 * store, so a value that survives Launch was really saved. Counters also send events at certain
 * totals, which the tests read from the attribution recorder after mmp().Init(). The last test
 * uses a manager with another prefix and version to show how keys are put together.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/store/save_store.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/mmp_manager.h"
#include "service_fixture.h"

namespace Korvath::ServiceKit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using PersistedValues = ServiceFixture;

TEST_F(PersistedValues, AFreshInstallationReadsTheDefaultsAndStampsItsFirstStart) {
  Build();
  KXDataManager& d = data();
  EXPECT_TRUE(d.GetVibration());
  EXPECT_TRUE(d.GetSoundEffect());
  EXPECT_TRUE(d.GetSoundMusic());
  EXPECT_TRUE(d.GetGdprAds());
  EXPECT_TRUE(d.GetGdprAnalytics());
  // The getter answers EN although no language is stored; HasLanguage is what tells the two cases
  // apart.
  EXPECT_EQ(d.GetLanguage(), "EN");
  EXPECT_FALSE(d.HasLanguage());
  EXPECT_EQ(d.GetAdvertisingId(), "");
  EXPECT_EQ(d.GetInterstitialsNb(), 0);
  EXPECT_EQ(d.GetRewardedsNb(), 0);
  EXPECT_EQ(d.GetLevelPlayed(), 0);
  EXPECT_EQ(Row("TIMESTAMP1"), (KvRow{"int", std::to_string(kMarch10Noon / 1000)}));
  // Reading a default does not write it, so there is no row yet.
  EXPECT_EQ(Row("VIBRATION1"), std::nullopt);
}

TEST_F(PersistedValues, TimestampIsWrittenOnceAndMeasuresTimeSinceTheFirstStart) {
  Build();
  // The clock moves before the relaunch, so a second stamp would show a later time. The 90.5 s
  // that have passed are reported as 90 whole seconds, while GetTimestamp gives the current time
  // rather than the stored one.
  nowMillis += 90'500;  // 90.5 s later, next launch
  Launch();
  EXPECT_EQ(Row("TIMESTAMP1"), (KvRow{"int", std::to_string(kMarch10Noon / 1000)}));
  EXPECT_EQ(data().GetDiffTimestamp(), 90);
  EXPECT_EQ(data().GetTimestamp(), static_cast<int>((kMarch10Noon + 90'500) / 1000));
}

TEST_F(PersistedValues, TogglesFlipBetweenOneAndZeroUnderTheirVersionedKeys) {
  Build();
  // Pairs each key with its member functions so that one loop covers all three. The first toggle
  // starts from the default of on with no row stored, and so must write 0.
  struct Toggle {
    const char* key;
    void (KXDataManager::*toggle)();
    bool (KXDataManager::*get)() const;
  };
  for (const Toggle& t : {Toggle{"SOUNDMUSIC1", &KXDataManager::ToggleSoundMusic, &KXDataManager::GetSoundMusic},
                          Toggle{"SOUNDEFFECT1", &KXDataManager::ToggleSoundEffect, &KXDataManager::GetSoundEffect},
                          Toggle{"VIBRATION1", &KXDataManager::ToggleVibration, &KXDataManager::GetVibration}}) {
    SCOPED_TRACE(t.key);
    (data().*t.toggle)();
    EXPECT_EQ(Row(t.key), (KvRow{"int", "0"}));
    EXPECT_FALSE((data().*t.get)());
    (data().*t.toggle)();
    EXPECT_EQ(Row(t.key), (KvRow{"int", "1"}));
    EXPECT_TRUE((data().*t.get)());
  }
}

TEST_F(PersistedValues, ValuesSurviveARelaunchAndBooleansReadTrueOnlyForOne) {
  Build();
  data().SetLanguage("FR");
  data().SetGdprAds(false);
  data().SetAdvertisingId("ad-123");
  Launch();
  EXPECT_EQ(data().GetLanguage(), "FR");
  EXPECT_TRUE(data().HasLanguage());
  EXPECT_FALSE(data().GetGdprAds());
  EXPECT_EQ(data().GetAdvertisingId(), "ad-123");
  EXPECT_EQ(Row("LANGUAGE1"), (KvRow{"string", "FR"}));
  EXPECT_EQ(Row("GDPR_ADS1"), (KvRow{"int", "0"}));
  // Writes past the setter to store a number it would not produce. 2 reads as false although the
  // default is true, so neither "not zero" nor the default decides.
  world().Get<engine::store::SaveStore>().kv().SetInt("GDPR_ANALYTICS1", 2);
  EXPECT_FALSE(data().GetGdprAnalytics());
}

// The events are listed in the order they must be sent; an empty list means that none may be sent.
struct MilestoneCase {
  const char* name;
  void (KXDataManager::*increment)();
  int increments;
  std::vector<std::string> events;
};

class Milestones : public ServiceFixture, public ::testing::WithParamInterface<MilestoneCase> {};

TEST_P(Milestones, EachTableEntrySendsItsEventOnce) {
  Build();
  mmp().Init();
  // The first three cases count beyond their last milestone, such as 25 for 20 interstitials, so
  // an event sent again on later increments would appear as an extra entry.
  for (int i = 0; i < GetParam().increments; ++i) (data().*GetParam().increment)();
  EXPECT_THAT(attribution.tenjinEvents, ElementsAreArray(GetParam().events));
}

// The last case stops at 9, one short of the first interstitial milestone, and expects no event.
INSTANTIATE_TEST_SUITE_P(
    Counters, Milestones,
    ::testing::Values(
        MilestoneCase{"Interstitials",
                      &KXDataManager::IncrementInterstitialsNb,
                      25,
                      {"10_interstitials_watched", "15_interstitials_watched", "20_interstitials_watched"}},
        MilestoneCase{"Rewardeds",
                      &KXDataManager::IncrementRewardedsNb,
                      9,
                      {"2_rewardeds_watched", "5_rewardeds_watched", "7_rewardeds_watched"}},
        MilestoneCase{"Levels",
                      &KXDataManager::IncrementLevelPlayed,
                      60,
                      {"1_level_played", "5_level_played", "10_level_played", "20_level_played", "50_level_played"}},
        MilestoneCase{"NineInterstitials", &KXDataManager::IncrementInterstitialsNb, 9, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PersistedValues, CountersAreStoredAndKeepCountingAcrossLaunches) {
  Build();
  mmp().Init();
  // Nine before the relaunch and one after make 10. The event appears only if the second launch
  // goes on from the stored count.
  for (int i = 0; i < 9; ++i) data().IncrementInterstitialsNb();
  Launch();
  mmp().Init();
  data().IncrementInterstitialsNb();
  EXPECT_EQ(Row("INTERSTITIALS_NB1"), (KvRow{"int", "10"}));
  EXPECT_THAT(attribution.tenjinEvents, ElementsAre("10_interstitials_watched"));
}

TEST_F(PersistedValues, DeleteAllNeedsForceAndThenRemovesEveryKey) {
  Build();
  data().SetLanguage("DE");
  auto& kv = world().Get<engine::store::SaveStore>().kv();
  // Written directly to the store, not through the data manager, to show that DeleteAll(true)
  // clears the whole store and not just the manager's own keys.
  kv.SetInt("LEVEL1", 7);  // the game's own progress
  data().DeleteAll(false);
  EXPECT_EQ(Row("LANGUAGE1"), (KvRow{"string", "DE"}));
  EXPECT_EQ(Row("LEVEL1"), (KvRow{"int", "7"}));
  data().DeleteAll(true);
  EXPECT_EQ(Row("LANGUAGE1"), std::nullopt);
  EXPECT_EQ(Row("LEVEL1"), std::nullopt);
  EXPECT_EQ(Row("KX_PLAYER_LAUNCH_COUNT"), std::nullopt);
}

/// A store of another prefix and version.
class NamespacedStore : public ADataManager {
 public:
  NamespacedStore() : ADataManager("GAME_", 3) {}
};

// With prefix "GAME_" and version 3, LEVEL becomes GAME_LEVEL3. Callers pass the bare name, and a
// different version gives a different key. Booleans are stored as int, so FLAG reads back as "1".
TEST_F(PersistedValues, KeysArePrefixNameVersion) {
  Build();
  NamespacedStore& s = world().CreateObject("Store").AddComponent<NamespacedStore>();
  EXPECT_EQ(s.GetKey("LEVEL"), "GAME_LEVEL3");
  EXPECT_EQ(data().GetKey("VIBRATION"), "VIBRATION1");
  s.SetBool("FLAG", true);
  s.SetFloat("SPEED", 1.5f);
  s.SetString("NAME", "Kenji");
  EXPECT_EQ(Row("GAME_FLAG3"), (KvRow{"int", "1"}));
  EXPECT_EQ(Row("GAME_SPEED3"), (KvRow{"float", "1.5"}));
  EXPECT_EQ(Row("GAME_NAME3"), (KvRow{"string", "Kenji"}));
  EXPECT_TRUE(s.HasKey("NAME"));
  s.DeleteKey("NAME");
  EXPECT_FALSE(s.HasKey("NAME"));
  // After the deletion the caller's fallback comes back instead of the old value.
  EXPECT_EQ(s.GetString("NAME", "none"), "none");
}

}  // namespace
}  // namespace Korvath::ServiceKit::testing
