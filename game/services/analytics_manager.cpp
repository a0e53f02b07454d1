/*
 * Gathers play, event, timing and advert figures into one session record and posts it as JSON
 * inside the application record. Start fills the application part and opens a session; game and
 * event calls change it, while Update sorts frame times into load, advert and advert-free totals.
 * SessionEnd computes the derived fields, posts unless analytics consent is refused, and drops the
 * session. After Start, pausing and resuming repeat the end and the start.
 */
#include "game/services/analytics_manager.h"

#include <cmath>

#include "engine/core/error.h"
#include "engine/platform/app_info.h"
#include "engine/platform/device.h"
#include "engine/platform/uuid.h"
#include "game/services/analytics_json.h"
#include "game/services/kx_config.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/mmp_manager.h"
#include "game/services/request_manager.h"
#include "game/services/service_interfaces.h"
#include "game/services/tenjin_manager.h"

namespace Korvath::ServiceKit {
namespace {

constexpr int kCustomEventCount = 16;

int RoundedSeconds(double seconds) { return static_cast<int>(AnalyticsManager::RoundHalfEven(seconds)); }

}  // namespace

// Splits the value at its floor and settles an exact half by parity: 2.5 has the even floor 2 and
// gives 2, 3.5 has floor 3 and gives 4. It holds below zero too: -2.5 has floor -3 and gives -2.
double AnalyticsManager::RoundHalfEven(double value) {
  const double floor = std::floor(value);
  const double fraction = value - floor;
  if (fraction < 0.5) return floor;
  if (fraction > 0.5) return floor + 1.0;
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

float AnalyticsManager::Rate(int frames, double seconds) {
  if (frames == 0 || seconds == 0.0) return 0.0f;
  return static_cast<float>(RoundHalfEven(static_cast<double>(frames) / seconds));
}

// Divides the summed frames by the summed time instead of averaging the two rates: 300 frames in 5
// s without adverts and 30 in 1 s with them give 330 / 6 = 55, not 45.
float AnalyticsManager::GetFps() const { return Rate(_fpsNoAdsNb + _fpsAdsNb, _fpsNoAdsTime + _fpsAdsTime); }
float AnalyticsManager::GetFpsNoAds() const { return Rate(_fpsNoAdsNb, _fpsNoAdsTime); }
float AnalyticsManager::GetFpsAds() const { return Rate(_fpsAdsNb, _fpsAdsTime); }

int AnalyticsManager::GetPlaytime(double t) const { return static_cast<int>((world().time().time() - t) * 1000.0); }

void AnalyticsManager::Start() {
  KXManager* root = kxManager();
  if (!root) throw engine::MissingObject("KXMANAGER (the service root) for analytics");
  RequestManager* requests = root->requestManager();
  if (!requests) throw engine::MissingObject("RequestManager below the service root");
  const engine::platform::DeviceFacts& device = world().Get<engine::platform::Device>().facts();
  _appData.device_key = requests->GetDeviceKey();
  _appData.device_platform = requests->GetDevicePlatform();
  _appData.device_advertising_id = requests->GetDeviceAdvertisingId();
  _appData.device_model = device.model;
  _appData.device_os_version = device.osVersion;
  _appData.device_memory_size = device.memoryMb;
  _appData.device_processor_count = device.processorCount;
  _appData.device_processor_frequency = device.processorFrequencyMhz;
  _appData.device_processor_type = device.processorType;
  _appData.game_key = requests->GetGameKey();
  _appData.game_version = requests->GetGameVersion();
  _appData.game_ab_testing = requests->GetGameAbTesting();
  _appData.sdk_version = std::string(KXConfig::VERSION);
  _onStart = true;
  SessionStart();
}

void AnalyticsManager::SessionStart() {
  if (!_appData.session) GetSession();
  Debug();
}

SessionData& AnalyticsManager::GetSession() {
  KXManager* root = kxManager();
  if (!_appData.session) {
    SessionData& s = _appData.session.emplace();
    s.ads_banner.reserve(kAdRecordsKept);
    _adRecords.Fill(kAdRecordsKept);
    // A start time, not a duration; SessionEnd turns it into milliseconds with GetPlaytime.
    _sessionPlaytime = world().time().time();
    s.key = engine::platform::NewUuidV4();
    const engine::platform::AppFacts& app = world().Get<engine::platform::AppInfo>().facts();
    s.bundleID = app.bundleId;
    std::string mmp;
    if (root && root->kxConfig.MmpAdjust) {
      mmp = "ADJUST";
    } else if (root && root->kxConfig.MmpTenjin) {
      mmp = "TENJIN";
    }
    s.mmp = mmp;
    s.mediation = "APPLOVIN";
    s.installerName = app.installerName;
  }
  SessionData& session = *_appData.session;
  MmpManager* mmp = root ? root->mmpManager() : nullptr;
  if (auto* tenjin = mmp ? dynamic_cast<TenjinManager*>(mmp->tenjinManager.Get()) : nullptr)
    session.tenjin = tenjin->tenjinData;
  return session;
}

bool AnalyticsManager::AdvertOnScreen() const {
  const KXManager* root = kxManager();
  const auto* ads = root ? dynamic_cast<const FullScreenAdvertState*>(root->ManagerFor(ServiceRole::Ads)) : nullptr;
  return ads && ads->IsInterstitialOrRewardedVisible();
}

void AnalyticsManager::Update() {
  const double frame = world().time().unscaledDeltaTime();
  // The first 10 frames count only as load time, so slow opening frames do not lower the frame
  // rates; a later frame goes to exactly one of the two totals below.
  if (_timeNb < TIME_LOAD_NB) {
    _timeLoad += frame;
    ++_timeNb;
  } else if (AdvertOnScreen()) {
    _fpsAdsTime += frame;
    ++_fpsAdsNb;
  } else {
    _fpsNoAdsTime += frame;
    ++_fpsNoAdsNb;
  }
}

void AnalyticsManager::OnGameStarted(int level) {
  SessionData& session = GetSession();
  // Must run before _gamePlaytime is overwritten, since it still holds the start of the unfinished
  // game.
  if (_gameD && *_gameD < session.games.size()) session.games[*_gameD].playtime = GetPlaytime(_gamePlaytime);
  GameData game;
  game.level = level;
  game.status = "START";
  _gamePlaytime = world().time().time();
  session.games.push_back(game);
  // An index stays valid when the list grows; a pointer into it might not.
  _gameD = session.games.size() - 1;
  ++session.nb_start;
  Debug();
}

void AnalyticsManager::OnGameFinished(bool win, float score) {
  // Reads the session directly, as GetSession would open a new one for a finish that belongs to no
  // running game. SessionEnd clears the index, so a game started before the application went to
  // the background is not finished after it returns.
  if (!_gameD || !_appData.session || *_gameD >= _appData.session->games.size()) return;
  SessionData& session = *_appData.session;
  GameData& game = session.games[*_gameD];
  game.score = score;
  game.playtime = GetPlaytime(_gamePlaytime);
  // nb_start counts games still unfinished, so a finish moves one from it to nb_win or nb_lose:
  // three starts, one win and one loss leave 1, 1 and 1.
  --session.nb_start;
  if (win) {
    game.status = "WIN";
    ++session.nb_win;
  } else {
    game.status = "LOSE";
    ++session.nb_lose;
  }
  _gameD.reset();
  Debug();
}

void AnalyticsManager::AddCustomEvent(int key, int amount) {
  if (key < 0 || key >= kCustomEventCount) return;
  AddEvent("custom_event_" + std::to_string(key), amount);
}

void AnalyticsManager::AddEvent(const std::string& key, int amount) {
  GetSession().events[key] += amount;
  Debug();
}

void AnalyticsManager::SessionEnd() {
  // Going to the background already ended the session, so a quit from there does not post it
  // twice.
  if (!_appData.session) return;
  KXManager* root = kxManager();
  RequestManager* requests = root ? root->requestManager() : nullptr;
  if (!requests) throw engine::MissingObject("RequestManager below the service root");
  _appData.device_advertising_id = requests->GetDeviceAdvertisingId();
  SessionData& s = GetSession();
  s.is_first = root->IsFirstTimeAppLaunched();
  s.playtime = GetPlaytime(_sessionPlaytime);
  s.time_load = RoundedSeconds(_timeLoad);
  s.time_ads = RoundedSeconds(_fpsAdsTime);
  s.time_no_ads = RoundedSeconds(_fpsNoAdsTime);
  s.fps = static_cast<int>(GetFps());
  s.fps_ads = static_cast<int>(GetFpsAds());
  s.fps_no_ads = static_cast<int>(GetFpsNoAds());
  s.app_tracking_status = "";
  const auto* push = dynamic_cast<const NotificationStatusSource*>(root->ManagerFor(ServiceRole::PushNotification));
  s.push_notif_status = push ? push->GetStatus() : std::string();
  // A game still running has no playtime yet; it gets the time so far and keeps the status START.
  if (!s.games.empty() && s.games.back().playtime == 0 && _gameD) s.games.back().playtime = GetPlaytime(_gamePlaytime);
  const KXDataManager* data = root->dataManager();
  if (data && !data->GetGdprAnalytics()) {
    world().log().Info("[ServiceKit] analytics consent refused: the session is not sent");
  } else {
    // The callback holds the logger and not the manager, so a late reply does not need this
    // component to exist. The JSON text is built here, before the session is dropped.
    engine::Logger* log = &world().log();
    requests->SendPost(requests->GetUrlEmpty("analytics/session"), GetAppJson(),
                       [log](const std::optional<std::string>& reply) {
                         if (!reply) log->Warn("[ServiceKit] the analytics session post failed; that session is lost");
                       });
  }
  // Comes before the reset: with SHOW_DEBUG on it calls GetSession, which would open a new session
  // once this one is gone.
  Debug();
  _appData.session.reset();
  _gameD.reset();
}

void AnalyticsManager::OnApplicationPause(bool paused) {
  if (!_onStart) return;
  if (paused) {
    SessionEnd();
  } else {
    SessionStart();
  }
}

void AnalyticsManager::OnApplicationQuit() {
  // Sets isQuitting first, so the flag holds even if SessionEnd throws for a missing request
  // manager.
  BaseManager::OnApplicationQuit();
  SessionEnd();
}

std::string AnalyticsManager::GetAppJson() const { return AppDataJson(_appData); }

std::string AnalyticsManager::GetSessionJson() { return SessionDataJson(GetSession()); }

void AnalyticsManager::Debug() {
  if constexpr (SHOW_DEBUG) world().log().Debug("DebugSession " + GetSessionJson());
}

}  // namespace Korvath::ServiceKit
