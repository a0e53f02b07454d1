/*
 * Assembles a World that plays the game's scene unattended, and cuts its frames into matches. The
 * constructor builds the scene on fake and desktop platform services, then attaches the observer,
 * the autopilot and the watchdog, which act while frames run. PlayMatch steps frames and watches:
 * the observer's records tell it that a match finished, the watchdog's count that nothing moves,
 * and the game state that Home is reached. It reports differences from totals noted at its start,
 * so consecutive calls can share one World. Quit comes last, from the caller or from the
 * destructor.
 */
#include "game/headless/headless_world.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/reachability.h"
#include "engine/platform/url_opener.h"
#include "engine/resources/data_cache.h"
#include "engine/resources/data_node.h"
#include "engine/resources/json_file.h"
#include "game/core/data_checks.h"
#include "game/match/data_manager.h"
#include "game/match/game.h"
#include "game/match/kx_score.h"
#include "game/scene/autopilot.h"
#include "game/scene/first_scene.h"
#include "game/scene/match_observer.h"
#include "game/scene/match_watchdog.h"
#include "game/services/ads_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/sdk/desktop_sdks.h"
#include "game/services/sdk/house_ad_settings.h"
#include "game/services/service_root.h"

namespace Korvath {

namespace {

/// Re-seeds the World's generator and the autopilot's at every entry into Home, before the
/// match manager sets the next match up (it listens first: it is added before the first frame,
/// the match manager on its own first frame).
class MatchSeeder : public engine::Component {
 public:
  std::uint64_t runSeed = 1;
  int nextIndex = 0;
  Autopilot* autopilot = nullptr;

  void OnGameStateChanged(AGame::States state) {
    if (state != AGame::States::Home) return;
    // The first entry into Home takes firstIndex and each later one the next index: starting at 3,
    // the seeds are those of matches 3, 4, 5. PlayMatch numbers its reports with a counter of its
    // own, so both must advance once per match.
    const std::uint64_t seed = HeadlessWorld::MatchSeed(runSeed, nextIndex++);
    world().random().Seed(seed);
    autopilot->Reseed(seed);
  }
};

const char* const kHouseAdsFile = "config/house_ads.json";

ServiceKit::sdk::HouseAdSettings HouseAds(const HeadlessWorldOptions& options) {
  if (options.dataCache) {
    return ServiceKit::sdk::ReadHouseAdSettings(data::Document(*options.dataCache, kHouseAdsFile));
  }
  return ServiceKit::sdk::LoadHouseAdSettings(options.dataDirectory / kHouseAdsFile);
}

}  // namespace

std::uint64_t HeadlessWorld::MatchSeed(std::uint64_t runSeed, int index) {
  return engine::Random::Derive(runSeed, static_cast<std::uint64_t>(index));
}

HeadlessWorld::HeadlessWorld(const HeadlessWorldOptions& options) : _options(options), _nextIndex(options.firstIndex) {
  engine::WorldOptions worldOptions;
  worldOptions.seed = MatchSeed(options.runSeed, options.firstIndex);
  worldOptions.name = options.name;
  worldOptions.logLevel = options.logLevel;
  _world = std::make_unique<engine::World>(worldOptions);
  if (options.prepareWorld) options.prepareWorld(*_world);

  const ServiceKit::sdk::HouseAdSettings houseAds = HouseAds(options);
  FirstSceneOptions sceneOptions;
  sceneOptions.dataDirectory = options.dataDirectory;
  sceneOptions.saveDirectory = options.saveDirectory;
  sceneOptions.serviceUrl = options.serviceUrl;
  sceneOptions.dataCache = options.dataCache;
  // Captures the constructor's locals by reference, so it may run only while the constructor does.
  sceneOptions.preparePlatform = [&](engine::World& w) {
    w.Get<engine::platform::Reachability>().Install(std::make_unique<engine::platform::FakeReachability>(true));
    w.Get<engine::platform::UrlOpener>().Install(std::make_unique<engine::platform::RecordingUrlOpener>());
    ServiceKit::sdk::DesktopSdkOptions sdks;
    sdks.houseAds = houseAds;
    sdks.autoCloseCards = false;  // the autopilot closes them
    sdks.saveDirectory = options.saveDirectory;
    ServiceKit::sdk::InstallDesktopSdks(w, std::move(sdks));
  };
  _scene = std::make_unique<FirstScene>(FirstScene::Build(*_world, sceneOptions));

  if (options.startLevel) {
    DataManager& store = *_scene->store;
    if (!store.HasKey(DataManager::LEVEL)) {
      store.SetInt(DataManager::LEVEL, *options.startLevel);
    } else if (store.GetLevel() != *options.startLevel) {
      _world->log().Warn("the store in {} is at level {}: it keeps its level ({} is the start level of a new store)",
                         options.saveDirectory.string(), store.GetLevel(), *options.startLevel);
    }
  }

  _observer = &MatchObserver::Attach(*_world, *_scene);
  _autopilot = &Autopilot::Attach(*_world, *_scene, options.autopilot);
  // Gives the autopilot the first match's seed at once, without waiting for the first entry into
  // Home.
  _autopilot->Reseed(worldOptions.seed);
  _watchdog = &MatchWatchdog::Attach(*_world, *_scene, options.watchdogSeconds);
  auto& seeder = _world->CreateObject("MatchSeeder").AddComponentWith<MatchSeeder>([&](MatchSeeder& s) {
    s.runSeed = options.runSeed;
    s.nextIndex = options.firstIndex;
    s.autopilot = _autopilot;
  });
  _scene->game().onStateChange().Add(&seeder, &MatchSeeder::OnGameStateChanged);
}

HeadlessWorld::~HeadlessWorld() {
  if (!_quit) Quit();
}

double HeadlessWorld::simulatedSeconds() const { return _world->time().realtimeSinceStartup(); }

void HeadlessWorld::Step() {
  _world->Frame(_options.frameDelta);
  const ServiceKit::AdsManager* ads = _scene->services->adsManager();
  const bool shown = ads && ads->interstitialVisible();
  // Counts the change from hidden to visible, not the frames: an advert shown for 200 frames adds
  // one. Two adverts with no hidden frame between them would count as one.
  if (shown && !_advertShown) ++_adverts;
  _advertShown = shown;
}

MatchReport HeadlessWorld::PlayMatch() {
  MatchReport report;
  report.index = _nextIndex++;
  report.seed = MatchSeed(_options.runSeed, report.index);
  // The index is already used up, so a broken World still gives numbered reports, marked stalled
  // and with an empty record.
  if (_broken) {
    report.stalled = true;
    return report;
  }
  const std::size_t recordsBefore = _observer->records().size();
  const std::uint64_t errorsBefore = _world->errors().count();
  const int advertsBefore = _adverts;
  const int stallsBefore = _watchdog->stalls();
  const Game& game = _scene->game();
  bool recorded = false;
  int stallsSeen = 0;
  MatchRecord stalledRecord;
  for (;;) {
    Step();
    recorded = recorded || _observer->records().size() > recordsBefore;
    // Home alone is not the end, since the game may be there before the match begins: a record or
    // a stall must come first. Once one has, reaching Home wins over a new stall noticed in the
    // same frame.
    if ((recorded || report.stalled) && game.state() == AGame::States::Home) break;
    const int stalls = _watchdog->stalls() - stallsBefore;
    if (stalls == stallsSeen) continue;
    stallsSeen = stalls;
    if (!report.stalled) {
      // What the match had reached (the set-up of the next one resets the score).
      report.stalled = true;
      // A finished record is left out; the blank one then takes its score and level from the
      // scene.
      if (!_observer->current().finished) stalledRecord = _observer->current();
      stalledRecord.scorePlayer = _scene->score->GetScore(TeamSide::Player);
      stalledRecord.scoreEnemy = _scene->score->GetScore(TeamSide::Enemy);
      if (stalledRecord.level == 0) stalledRecord.level = _scene->store->GetLevel();
      // The first stall during play gets one chance: the loop runs on until Home is reached. A
      // second stall, or a first one outside play, falls through to the broken state.
      if (game.state() == AGame::States::Playing) {
        _world->log().Error("match {}: no progress, leaving it with the back button", report.index);
        _autopilot->AbandonMatch();
        continue;
      }
    }
    _broken = true;
    _world->log().Error("match {}: no progress and no way back to the home screen; the run stops", report.index);
    break;
  }
  // The first record added since the start is this match's, and it is used even after a stall if
  // the observer completed one.
  report.record = recorded ? _observer->records()[recordsBefore] : stalledRecord;
  report.interstitials = _adverts - advertsBefore;
  report.errors = _world->errors().count() - errorsBefore;
  _world->log().Info("match {}: {} {}-{} at level {}{}", report.index, ResultName(report), report.record.scorePlayer,
                     report.record.scoreEnemy, report.record.level, report.stalled ? " (no progress)" : "");
  return report;
}

void HeadlessWorld::Quit() {
  // The flag lets the destructor follow an explicit call without quitting the services twice.
  if (_quit) return;
  _quit = true;
  ServiceKit::QuitServices(*_world);
}

}  // namespace Korvath
