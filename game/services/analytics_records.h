#pragma once
/// The records the analytics manager posts to the game service. Each becomes a JSON object
/// whose keys are the field names, in field order (analytics_json.h); a text that was never
/// set is null.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/services/tenjin_data.h"

namespace Korvath::ServiceKit {

using OptionalText = std::optional<std::string>;

/// One game of a session.
struct GameData {
  int level = 0;
  /// 0 until finished.
  float score = 0.0f;
  /// "START", then "WIN" or "LOSE".
  OptionalText status;
  /// Milliseconds from the start of the game to its finish (0 while running).
  int playtime = 0;
};

/// One in-app purchase (nothing in this game adds one).
struct InAppData {
  OptionalText id;
  float price = 0.0f;
  OptionalText iso_country_code;
};

/// One paid advert impression.
struct AdData {
  float revenue = 0.0f;
  OptionalText country_code;
  OptionalText network_name;
  OptionalText ad_unit_id;
  OptionalText network_placement;
  OptionalText placement;
  OptionalText creative_id;
};

/// One stay of the application in the foreground.
struct SessionData {
  OptionalText key;
  bool is_first = false;
  int nb_start = 0;
  int nb_win = 0;
  int nb_lose = 0;
  int playtime = 0;
  int time_load = 0;
  int time_no_ads = 0;
  int time_ads = 0;
  int fps = 0;
  int fps_no_ads = 0;
  int fps_ads = 0;
  OptionalText app_tracking_status;
  OptionalText push_notif_status;
  TenjinData tenjin;
  OptionalText bundleID;
  OptionalText mmp;
  OptionalText mediation;
  OptionalText installerName;
  /// Event counters, in key order.
  std::map<std::string, int> events;
  std::vector<GameData> games;
  std::vector<InAppData> inApps;
  std::vector<AdData> ads_interstitial;
  std::vector<AdData> ads_rewarded;
  std::vector<AdData> ads_banner;
};

/// The document that is posted: the application and device, with the session inside.
struct AppData {
  OptionalText device_key;
  /// 2 for this platform (the other mobile platform is 1, none is 0).
  int device_platform = 0;
  OptionalText device_advertising_id;
  OptionalText device_model;
  OptionalText device_os_version;
  int device_memory_size = 0;
  int device_processor_count = 0;
  int device_processor_frequency = 0;
  OptionalText device_processor_type;
  OptionalText game_key;
  OptionalText game_version;
  OptionalText game_ab_testing;
  OptionalText sdk_version;
  std::optional<SessionData> session;
};

}  // namespace Korvath::ServiceKit
