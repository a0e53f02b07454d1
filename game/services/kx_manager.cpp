/*
 * Boots the service root and keeps the launch, game and first-day records in the key-value store.
 * Awake claims the single-instance slot, collects the managers below the root, counts the launch
 * and then schedules the attribution events, which need both the collected MmpManager and the new
 * count. Those events wait as OnMmpsInit listeners until that signal is raised. Afterwards
 * OnGameStarted and OnGameFinished work as a pair around _hasGameStarted and pass each game on to
 * analytics and the level counter.
 */
#include "game/services/kx_manager.h"

#include <fmt/format.h>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/platform/calendar_clock.h"
#include "engine/platform/calendar_date.h"
#include "engine/store/save_store.h"
#include "game/core/registry.h"
#include "game/services/analytics_manager.h"
#include "game/services/kx_data_manager.h"
#include "game/services/mmp_manager.h"
#include "game/services/service_settings.h"

namespace Korvath::ServiceKit {
namespace {

constexpr int kLaunchEventCount = 20;
constexpr int kRetentionDay = 1;

engine::store::KeyValueStore& Store(engine::World& world) { return world.Get<engine::store::SaveStore>().kv(); }

std::string RetentionKey(int day) { return fmt::format("{}{}", KXManager::PLAYER_RETENTION_D, day); }

}  // namespace

// Gives null both when the world has no registry and when the registered root is not a KXManager.
KXManager* KXManager::instance(const engine::World& world) {
  const auto* registry = world.TryGet<KXRegistry>();
  return registry ? dynamic_cast<KXManager*>(registry->serviceRootInstance()) : nullptr;
}

void KXManager::Awake() {
  KXRegistry& registry = world().Get<KXRegistry>();
  // 1. A second root (arriving with another scene) removes itself before doing anything; it is
  //    deactivated first so that the managers below it never start.
  if (KXManager* existing = instance(world()); existing && existing != this) {
    gameObject().SetActive(false);
    world().Destroy(gameObject());
    return;
  }
  // 2. The single instance.
  registry.SetServiceRootInstance(this);
  // 3. Scene search.
  SceneSearch();
  // 4. The root lives as long as its World: there is no scene load that could remove it.
  // 5. Managers.
  CollectManagers();
  // 6. Launch count.
  engine::store::KeyValueStore& store = Store(world());
  // A missing count reads as 0, so the first launch stores 1, the value IsFirstTimeAppLaunched
  // tests for.
  const int launches = store.GetInt(PLAYER_LAUNCH_COUNT, 0) + 1;
  store.SetInt(PLAYER_LAUNCH_COUNT, launches);
  // 7, 8. Attribution events that leave once the attribution services have started.
  ScheduleLaunchEvents(launches);
  // 9. Debug output only in development builds.
  const ServiceSettings& settings = world().Get<ServiceSettings>();
  if (!settings.inEditor && !settings.developmentBuild) {
    kxConfig.activeLogs = KXLogCategories::None;
    kxConfig.ABDebugLog = false;
  }
  // 10.
  world().log().Info("[ServiceKit] KXManager : Initialize !");
}

void KXManager::CollectManagers() { CollectFrom(gameObject()); }

// Walks the object tree depth first, an object before its children. The first manager found for a
// role keeps the slot and later ones are ignored, so the order of objects decides between
// duplicates.
void KXManager::CollectFrom(engine::GameObject& object) {
  for (const auto& component : object.components()) {
    if (auto* manager = dynamic_cast<BaseManager*>(component.get())) {
      const ServiceRole role = manager->serviceRole();
      // Only the settings panel (usually hidden at start) is taken from an inactive object.
      const bool visible = object.activeInHierarchy() || role == ServiceRole::Setting;
      auto& slot = _managers[static_cast<std::size_t>(role)];
      if (role != ServiceRole::None && role != ServiceRole::CrossPromo && visible && !slot) slot = manager;
    } else if (auto* data = dynamic_cast<KXDataManager*>(component.get())) {
      if (object.activeInHierarchy() && !_dataManager) _dataManager = data;
    }
  }
  for (engine::GameObject* child : object.children()) CollectFrom(*child);
}

// The cast holds because CollectFrom fills _dataManager only with a component that passed the
// dynamic_cast to KXDataManager.
KXDataManager* KXManager::dataManager() const { return static_cast<KXDataManager*>(_dataManager.Get()); }

MmpManager& KXManager::RequireMmp() const {
  MmpManager* mmp = mmpManager();
  if (!mmp) throw engine::MissingObject("MmpManager below the service root");
  return *mmp;
}

void KXManager::ScheduleLaunchEvents(int launchCount) {
  // Equality limits this event to the launch that brings the count to exactly 20. The listener has
  // to be added before MmpManager::Init raises the signal, and it looks the manager up again when
  // it runs.
  if (launchCount == kLaunchEventCount) {
    RequireMmp().OnMmpsInit.Add(this, [this] { RequireMmp().SendEvent("20_game_launch"); });
  }
  engine::store::KeyValueStore& store = Store(world());
  const std::string retentionKey = RetentionKey(kRetentionDay);
  // A stored 1 means the event was already scheduled on an earlier launch, so starting the game
  // again on the same day adds no second one.
  if (store.GetInt(retentionKey, 0) == 1) return;
  const std::optional<std::int64_t> firstDay = FirstDayOfPlay();
  if (!firstDay) return;
  const std::int64_t today = world().Get<engine::platform::CalendarClock>().TodayUnixDays();
  // Only the day right after the first one counts: with a first day of 20000, a launch on day
  // 20001 passes, while one on 20000 or 20002 returns here.
  if (today != *firstDay + kRetentionDay) return;
  const std::string eventName = fmt::format("retention_d{}", kRetentionDay);
  RequireMmp().OnMmpsInit.Add(this, [this, eventName] { RequireMmp().SendEvent(eventName); });
  store.SetInt(retentionKey, 1);
}

std::optional<std::int64_t> KXManager::FirstDayOfPlay() {
  engine::store::KeyValueStore& store = Store(world());
  std::string text = store.GetString(PLAYER_FIRST_DAY, NO_DATE);
  // The missing-key default and the text test are the same NO_DATE, so the first call records
  // today and then parses its own text; later calls read the recorded day.
  if (text == NO_DATE) {
    text = engine::platform::FormatIsoDate(world().Get<engine::platform::CalendarClock>().TodayUnixDays());
    store.SetString(PLAYER_FIRST_DAY, text);
  }
  const std::optional<std::int64_t> day = engine::platform::ParseIsoDate(text);
  if (!day)
    world().log().Warn(fmt::format("[ServiceKit] {} holds '{}', not a yyyy-MM-dd date: no retention event this launch",
                                   PLAYER_FIRST_DAY, text));
  return day;
}

void KXManager::OnGameStarted(int level) {
  AnalyticsManager* analytics = analyticsManager();
  // Checked before anything changes, so a throw leaves the open-game flag and the game count as
  // they were.
  if (!analytics) throw engine::MissingObject("AnalyticsManager below the service root");
  _hasGameStarted = true;
  analytics->OnGameStarted(level);
  engine::store::KeyValueStore& store = Store(world());
  store.SetInt(PLAYER_GAME_COUNT, store.GetInt(PLAYER_GAME_COUNT, 0) + 1);
}

void KXManager::OnGameFinished(bool levelComplete, float score) {
  // Together with the reset below, this lets each start be finished at most once: a repeated
  // finish neither reaches analytics nor raises the level counter.
  if (!_hasGameStarted) return;
  _hasGameStarted = false;
  AnalyticsManager* analytics = analyticsManager();
  if (!analytics) throw engine::MissingObject("AnalyticsManager below the service root");
  analytics->OnGameFinished(levelComplete, score);
  KXDataManager* data = dataManager();
  if (!data) throw engine::MissingObject("KXDataManager below the service root");
  // Counts the level whether or not it was completed, since levelComplete goes to analytics alone.
  data->IncrementLevelPlayed();
}

bool KXManager::IsFirstTimeAppLaunched() const { return GetPlayerLaunchCount() == 1; }

int KXManager::GetPlayerLaunchCount() const { return Store(world()).GetInt(PLAYER_LAUNCH_COUNT, 0); }

}  // namespace Korvath::ServiceKit
