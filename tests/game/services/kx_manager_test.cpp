/*
 * Drives the root KXManager through launches, calendar days and played games, then reads the
 * outcome from saved rows, recorded attribution events and the log. Build() creates a root, and
 * Launch() begins a further launch over the same saved rows, so counts and dates carry over. Tests
 * set the config, the clock or the manager hook first, because the root acts on them while it is
 * created. Events decided at that moment are held until mmp().Init(), so tests call it before they
 * look for them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/store/save_store.h"
#include "game/core/kx_behaviour.h"
#include "game/services/ab_testing_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/mmp_manager.h"
#include "game/services/request_manager.h"
#include "service_fixture.h"

namespace Korvath::ServiceKit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A manager of a given role, to check how the root collects managers it does not know.
class RoleManager : public BaseManager {
 public:
  explicit RoleManager(ServiceRole role) : _role(role) {}
  ServiceRole serviceRole() const override { return _role; }

 private:
  ServiceRole _role;
};

/// A game component: copies the root into the registry when created.
class GameComponent : public KXBehaviour {};

using ServiceRoot = ServiceFixture;

TEST_F(ServiceRoot, FirstLaunchCountsOneRecordsTodayAndSchedulesNothing) {
  KXManager& r = Build();
  EXPECT_EQ(r.GetPlayerLaunchCount(), 1);
  EXPECT_TRUE(r.IsFirstTimeAppLaunched());
  EXPECT_EQ(Row("KX_PLAYER_LAUNCH_COUNT"), (KvRow{"int", "1"}));
  EXPECT_EQ(Row("KX_PLAYER_FIRST_DAY"), (KvRow{"string", "2024-03-10"}));
  EXPECT_EQ(Row("KX_PLAYER_RETENTION_D1"), std::nullopt);
  mmp().Init();
  EXPECT_THAT(attribution.tenjinEvents, IsEmpty());
  EXPECT_TRUE(logs().Contains("[ServiceKit] KXManager : Initialize !"));
}

TEST_F(ServiceRoot, OnlyTheTwentiethLaunchSendsTheLaunchEvent) {
  // The loop goes one launch past 20 to show that the count is matched exactly, not used as a
  // threshold. The list is empty again at launch 21 although launch 20 filled it, so each launch
  // begins with a fresh record.
  for (int launch = 1; launch <= 21; ++launch) {
    Launch();
    mmp().Init();
    SCOPED_TRACE(launch);
    EXPECT_EQ(root().GetPlayerLaunchCount(), launch);
    EXPECT_EQ(root().IsFirstTimeAppLaunched(), launch == 1);
    if (launch == 20) {
      EXPECT_THAT(attribution.tenjinEvents, ElementsAre("20_game_launch"));
    } else {
      EXPECT_THAT(attribution.tenjinEvents, IsEmpty());
    }
  }
}

TEST_F(ServiceRoot, LaunchEventLeavesWhenTheAttributionServicesStartAndOnlyThen) {
  Build();
  world().Get<engine::store::SaveStore>().kv().SetInt("KX_PLAYER_LAUNCH_COUNT", 19);
  Launch();
  data().IncrementRewardedsNb();  // another event, sent at once: reaches no service yet
  EXPECT_THAT(attribution.tenjinEvents, IsEmpty());
  mmp().Init();
  EXPECT_THAT(attribution.tenjinEvents, ElementsAre("20_game_launch"));
  mmp().Init();
  EXPECT_THAT(attribution.tenjinEvents, ElementsAre("20_game_launch"));
}

// One row of the retention table. The two vectors run in parallel: eventsPerLaunch[i] lists what
// launch i must send, so both need the same length. flagSet tells whether the
// KX_PLAYER_RETENTION_D1 row exists after the last launch.
struct RetentionCase {
  const char* name;
  std::vector<int> launchDays;  // day offsets from the first launch (which is day 0)
  std::vector<std::vector<std::string>> eventsPerLaunch;
  bool flagSet;
};

class Retention : public ServiceFixture, public ::testing::WithParamInterface<RetentionCase> {};

TEST_P(Retention, DayOneEventLeavesOnceOnTheDayAfterTheFirst) {
  const RetentionCase& c = GetParam();
  const std::int64_t first = nowMillis;
  for (std::size_t i = 0; i < c.launchDays.size(); ++i) {
    // Offsets count from the first launch, not from the previous one: {0, 1, 2} means three days
    // in a row.
    nowMillis = first + c.launchDays[i] * kDayMillis;
    if (i == 0) {
      Build();
    } else {
      Launch();
    }
    mmp().Init();
    SCOPED_TRACE(i);
    EXPECT_EQ(attribution.tenjinEvents, c.eventsPerLaunch[i]);
  }
  EXPECT_EQ(Row("KX_PLAYER_FIRST_DAY"), (KvRow{"string", "2024-03-10"}));
  EXPECT_EQ(Row("KX_PLAYER_RETENTION_D1").has_value(), c.flagSet);
  if (c.flagSet) {
    EXPECT_EQ(Row("KX_PLAYER_RETENTION_D1"), (KvRow{"int", "1"}));
  }
}

// In NextDayTwice the second launch of day one stays silent because the flag row is already saved.
// In DayTwo the player skips day one, so nothing is sent and the flag stays absent: a gap of two
// days is not treated as a late day one.
INSTANTIATE_TEST_SUITE_P(Days, Retention,
                         ::testing::Values(RetentionCase{"SameDay", {0, 0}, {{}, {}}, false},
                                           RetentionCase{"NextDay", {0, 1}, {{}, {"retention_d1"}}, true},
                                           RetentionCase{"NextDayTwice", {0, 1, 1}, {{}, {"retention_d1"}, {}}, true},
                                           RetentionCase{"DayTwo", {0, 2}, {{}, {}}, false},
                                           RetentionCase{
                                               "DayTwoAfterDayOne", {0, 1, 2}, {{}, {"retention_d1"}, {}}, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// Only two minutes pass between the launches, so elapsed time would give zero full days. The event
// still goes out because the UTC date changes from March 10 to March 11.
TEST_F(ServiceRoot, RetentionFollowsUtcCalendarDaysNotTwentyFourHours) {
  nowMillis = kMarch10Noon + 11 * 3600'000 + 59 * 60'000;  // 23:59 UTC on the first day
  Build();
  nowMillis += 2 * 60'000;  // 00:01 UTC, two minutes later
  Launch();
  mmp().Init();
  EXPECT_THAT(attribution.tenjinEvents, ElementsAre("retention_d1"));
}

TEST_F(ServiceRoot, UnreadableFirstDaySkipsTheRetentionTestButStillStarts) {
  Build();
  world().Get<engine::store::SaveStore>().kv().SetString("KX_PLAYER_FIRST_DAY", "03/10/2024");
  nowMillis += kDayMillis;
  Launch();
  mmp().Init();
  EXPECT_THAT(attribution.tenjinEvents, IsEmpty());
  EXPECT_TRUE(logs().Contains("KX_PLAYER_FIRST_DAY holds '03/10/2024'", engine::LogLevel::Warn));
  EXPECT_TRUE(logs().Contains("[ServiceKit] KXManager : Initialize !"));
  EXPECT_EQ(root().GetPlayerLaunchCount(), 2);
  // The unreadable text is kept rather than replaced by today's date.
  EXPECT_EQ(Row("KX_PLAYER_FIRST_DAY"), (KvRow{"string", "03/10/2024"}));
}

TEST_F(ServiceRoot, CollectsEveryManagerBelowItAndTheSettingsPanelEvenWhenHidden) {
  addManagers = [](engine::GameObject& rootObject) {
    engine::World& w = rootObject.world();
    engine::GameObject& hidden = w.CreateObject("Hidden", &rootObject);
    // Both managers on this object are inactive, yet only the Setting one is collected, because a
    // settings panel has to be found while it is hidden.
    hidden.SetActive(false);
    hidden.AddComponent<RoleManager>(ServiceRole::Setting);
    hidden.AddComponent<RoleManager>(ServiceRole::Sound);  // inactive: not collected
    w.CreateObject("Ads", &rootObject).AddComponent<RoleManager>(ServiceRole::Ads);
    w.CreateObject("SecondAds", &rootObject).AddComponent<RoleManager>(ServiceRole::Ads);
  };
  KXManager& r = Build();
  EXPECT_EQ(r.dataManager()->name(), "KXDataManager");
  EXPECT_EQ(r.requestManager()->name(), "RequestManager");
  EXPECT_EQ(r.abTestingManager()->name(), "ABTestingManager");
  EXPECT_EQ(r.analyticsManager()->name(), "AnalyticsManager");
  EXPECT_EQ(r.mmpManager()->name(), "MmpManager");
  ASSERT_NE(r.ManagerFor(ServiceRole::Setting), nullptr);
  EXPECT_EQ(r.ManagerFor(ServiceRole::Setting)->name(), "Hidden");
  EXPECT_EQ(r.ManagerFor(ServiceRole::Sound), nullptr);
  ASSERT_NE(r.ManagerFor(ServiceRole::Ads), nullptr);
  // Two objects hold the Ads role; the one created first is kept.
  EXPECT_EQ(r.ManagerFor(ServiceRole::Ads)->name(), "Ads");
  for (ServiceRole role : {ServiceRole::FB, ServiceRole::Gdpr, ServiceRole::I18n, ServiceRole::NoInternet,
                           ServiceRole::PushNotification, ServiceRole::Rate, ServiceRole::Vibration})
    EXPECT_EQ(r.ManagerFor(role), nullptr);
}

TEST_F(ServiceRoot, EveryManagerAndGameComponentReachesTheSameRoot) {
  KXManager& r = Build();
  EXPECT_EQ(KXManager::instance(world()), &r);
  EXPECT_EQ(data().kxManager<KXManager>(), &r);  // registry entry KXMANAGER, via KXBehaviour
  EXPECT_EQ(mmp().kxManager(), &r);              // BaseManager.KXMANAGER
  EXPECT_EQ(requests().kxManager(), &r);
  // This object is created after the root and not below it, so it has to find the root through the
  // world, not through its parents.
  GameComponent& game = world().CreateObject("Game").AddComponent<GameComponent>();
  EXPECT_EQ(game.kxManager<KXManager>(), &r);
  EXPECT_FALSE(mmp().IsInit());  // no cross-promotion box in this scene
}

TEST_F(ServiceRoot, FindsTheCrossPromotionBoxWhereverItIs) {
  // The box is created before the root: managers still find both.
  world().CreateObject("CrossPromo").AddComponent<RoleManager>(ServiceRole::CrossPromo);
  Build();
  // IsInit() is true although Init() was not called: in this scene it reflects the box being
  // found, not the attribution services having started.
  EXPECT_TRUE(mmp().IsInit());
  EXPECT_EQ(mmp().crossPromo<RoleManager>()->name(), "CrossPromo");
}

TEST_F(ServiceRoot, ASecondRootRemovesItselfAndLeavesTheFirstInCharge) {
  KXManager& first = Build();
  const int launches = first.GetPlayerLaunchCount();
  KXManager& second = Build();
  EXPECT_EQ(KXManager::instance(world()), &first);
  // The second root is switched off at once but stays in the world until the frame step below, so
  // `second` may be read only before that step.
  EXPECT_FALSE(second.gameObject().activeSelf());
  EXPECT_FALSE(second.mmpManager());  // nothing of its creation step ran
  EXPECT_EQ(first.GetPlayerLaunchCount(), launches);
  EXPECT_EQ(logs().Count("[ServiceKit] KXManager : Initialize !"), 1);
  const std::size_t before = world().objectCount();
  harness().StepFrames(1);
  EXPECT_LT(world().objectCount(), before);
  EXPECT_EQ(world().Find("KXManager"), &first.gameObject());
}

struct BuildKind {
  const char* name;
  bool development;
  KXLogCategories expectedLogs;
  bool expectedAbDebug;
};

class DebugOutput : public ServiceFixture, public ::testing::WithParamInterface<BuildKind> {};

TEST_P(DebugOutput, IsClearedOutsideDevelopmentBuilds) {
  developmentBuild = GetParam().development;
  // Both debug settings are switched on for both build kinds, so the release case shows them being
  // cleared rather than left at their defaults.
  config.activeLogs = KXLogCategories::SKRequests;
  config.ABDebugLog = true;
  KXManager& r = Build();
  EXPECT_EQ(r.kxConfig.activeLogs, GetParam().expectedLogs);
  EXPECT_EQ(r.kxConfig.ABDebugLog, GetParam().expectedAbDebug);
}

INSTANTIATE_TEST_SUITE_P(Builds, DebugOutput,
                         ::testing::Values(BuildKind{"Development", true, KXLogCategories::SKRequests, true},
                                           BuildKind{"Release", false, KXLogCategories::None, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ServiceRoot, GamesAreCountedAtEveryStartAndClosedOnce) {
  KXManager& r = Build();
  r.OnGameFinished(true, 0);  // no game open: ignored
  EXPECT_EQ(Row("LEVEL_PLAYED1"), std::nullopt);
  EXPECT_FALSE(r.HasGameStarted());

  r.OnGameStarted(3);
  EXPECT_TRUE(r.HasGameStarted());
  r.OnGameStarted(3);  // a match left without finishing: still a game
  EXPECT_EQ(Row("KX_PLAYER_GAME_COUNT"), (KvRow{"int", "2"}));
  EXPECT_EQ(analytics().GetSession().games.size(), 2u);
  EXPECT_EQ(analytics().GetSession().nb_start, 2);

  // The level event is sent when the game finishes and is not held for later, so the services must
  // be running first.
  mmp().Init();
  r.OnGameFinished(true, 0);
  // One finish closes the game although two were started: the open state is a flag, not a depth
  // count.
  EXPECT_FALSE(r.HasGameStarted());
  EXPECT_EQ(Row("LEVEL_PLAYED1"), (KvRow{"int", "1"}));
  EXPECT_THAT(attribution.tenjinEvents, ElementsAre("1_level_played"));
  // With no game open this finish is ignored, so the level count and nb_win both stay at 1.
  r.OnGameFinished(true, 0);
  EXPECT_EQ(Row("LEVEL_PLAYED1"), (KvRow{"int", "1"}));
  EXPECT_EQ(analytics().GetSession().nb_win, 1);
}

}  // namespace
}  // namespace Korvath::ServiceKit::testing
