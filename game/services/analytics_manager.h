#pragma once
/// `AnalyticsManager`: one analytics session per stay of the application in the foreground.
/// A session collects the games played, advert counters and paid impressions, frame-rate and
/// load-time figures; it is posted to the game service (`<base>6/analytics/session`) when the
/// application goes to the background or quits, then dropped. Returning to the foreground
/// opens a fresh session with a new key. Nothing is posted while the player refuses analytics
/// consent. Times are the World's scaled time; frame durations are unscaled.

#include <cstddef>
#include <optional>
#include <string>

#include "game/services/ad_record_stock.h"
#include "game/services/analytics_records.h"
#include "game/services/base_manager.h"

namespace Korvath::ServiceKit {

class AnalyticsManager : public BaseManager {
 public:
  /// When true, every change of the session writes "DebugSession " and the session's JSON.
  static constexpr bool SHOW_DEBUG = false;
  /// Frames measured as load time.
  static constexpr int TIME_LOAD_NB = 10;
  /// Paid-impression records a session keeps room for from its start (the banner list's
  /// capacity and the stock of blank records): 64 minutes of banner refreshes every 30 s.
  static constexpr std::size_t kAdRecordsKept = 128;

  ServiceRole serviceRole() const override { return ServiceRole::Analytics; }

  /// Opens a game record; a record still running keeps "START" with its time so far.
  void OnGameStarted(int level);
  /// Closes the running game record (ignored when none runs).
  void OnGameFinished(bool win, float score);

  void InterstitialShow() { AddEvent("interstitial_show", 1); }
  void InterstitialClick() { AddEvent("interstitial_click", 1); }
  void RewardedShow() { AddEvent("rewarded_show", 1); }
  void RewardedClick() { AddEvent("rewarded_click", 1); }
  void BannerShow() { AddEvent("banner_show", 1); }
  void BannerClick() { AddEvent("banner_click", 1); }
  /// Adds `amount` to "custom_event_<key>" for keys 0..15; other keys are ignored.
  void AddCustomEvent(int key, int amount);

  /// The current session, created when missing (the attribution record is refreshed each call).
  SessionData& GetSession();
  bool hasSession() const { return _appData.session.has_value(); }
  /// A blank paid-impression record to fill (AdRecordStock::Put) and append to one of the
  /// session's advert lists; made when the session opened while the stock lasts.
  AdData TakeAdRecord() { return _adRecords.Take(); }
  void SessionStart();
  /// Fills and posts the session, then drops it (and the running game record).
  void SessionEnd();

  /// Milliseconds from `t` (scaled seconds since start) to now, truncated.
  int GetPlaytime(double t) const;
  float GetFps() const;
  float GetFpsNoAds() const;
  float GetFpsAds() const;

  std::string GetAppJson() const;
  std::string GetSessionJson();
  const AppData& appData() const { return _appData; }

  /// Rounds to the nearest integer, ties to even (2.5 → 2, 3.5 → 4).
  static double RoundHalfEven(double value);
  /// frames / seconds rounded half to even; 0 when either is 0.
  static float Rate(int frames, double seconds);

 protected:
  /// First frame: fill the application record, then open the session.
  void Start() override;
  void Update() override;
  /// Background: session end; foreground: session start (both only after the first frame).
  void OnApplicationPause(bool paused) override;
  /// Quit step, then session end.
  void OnApplicationQuit() override;

 private:
  void AddEvent(const std::string& key, int amount);
  void Debug();
  bool AdvertOnScreen() const;

  bool _onStart = false;
  AppData _appData;
  AdRecordStock _adRecords;
  std::optional<std::size_t> _gameD;
  double _gamePlaytime = 0.0;
  double _sessionPlaytime = 0.0;
  double _timeLoad = 0.0;
  int _timeNb = 0;
  double _fpsNoAdsTime = 0.0;
  int _fpsNoAdsNb = 0;
  double _fpsAdsTime = 0.0;
  int _fpsAdsNb = 0;
};

}  // namespace Korvath::ServiceKit
