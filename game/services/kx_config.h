#pragma once
/// `KXConfig`: the service library's configuration record, made by the designer
/// (`data/config/kxconfig.json`, see docs/data.md) and held by the service root.

#include <string>
#include <string_view>
#include <vector>

#include "game/services/kx_log_categories.h"

namespace engine {
class Logger;
class World;
}  // namespace engine

namespace Korvath::ServiceKit {

/// One planned local notification (nothing on this platform schedules them).
struct Notification {
  std::string key;
  std::string title;
  std::string message;
  int minutes = 0;
  bool repeats = false;
  bool optionAlert = false;
  bool optionSound = false;
  bool optionBadge = false;
  int numberBadge = 0;

  bool operator==(const Notification&) const = default;
};

struct KXConfig {
  /// Version of the service library, shown in the settings panel.
  static constexpr std::string_view VERSION = "1.30.0";

  std::string gameKxId;
  bool Vibration = false;
  bool VibrationDebugLog = false;
  bool SoundEffect = false;
  bool SoundMusic = false;
  bool NotifAuthorizationAlert = true;
  bool NotifAuthorizationBadge = true;
  bool NotifAuthorizationSound = true;
  std::vector<Notification> NotificationsAuto;
  int ABVersion = 1;
  std::string ABForcedSample;
  std::vector<std::string> ABSamples;
  bool ABDebugLog = true;
  bool RateBoxShow = false;
  bool BannerDisplayOnInit = true;
  bool BannerDisplayOnInitEditor = true;
  /// Minimum time between interstitials, seconds.
  float InterstitialInterval = 20.0f;
  KXLogCategories activeLogs = KXLogCategories::None;
  std::string Name;
  std::string FbAppId;
  std::string appleId;
  bool MmpAdjust = true;
  /// Secret: comes from the git-ignored local config file or the environment, never committed or logged.
  std::string MmpAdjustAppToken;
  bool MmpTenjin = true;
  std::string AdMobAndroidAppId;
  std::string AdMobIosAppId;
  std::string IosInterstitial;
  std::string IosRewarded;
  std::string IosBanner;
  std::string AndroidInterstitial;
  std::string AndroidRewarded;
  std::string AndroidBanner;
  std::string AmazonIosAppID;
  std::string AmazonIosInterstitial;
  std::string AmazonIosRewarded;
  std::string AmazonIosBanner;
  std::string AmazonAndroidAppID;
  std::string AmazonAndroidInterstitial;
  std::string AmazonAndroidRewarded;
  std::string AmazonAndroidBanner;

  /// Writes the warning "[ServiceKit][CONFIG]" followed directly by `msg`.
  static void LogWarning(engine::Logger& log, std::string_view msg);
  /// The application's package identifier.
  static std::string GetAndroidId(engine::World& world);
  /// The device's unique identifier (this installation's device key).
  static std::string deviceKey(engine::World& world);

  bool operator==(const KXConfig&) const = default;
};

}  // namespace Korvath::ServiceKit
