/*
 * Two compile-time lists name the keys of the posted JSON in writing order: the outer application
 * document, and the session object nested under its last key. They run parallel to the fields of
 * AppData and SessionData in analytics_records.h, entry for entry, although nothing in this header
 * ties them together. A field added, renamed or moved there therefore needs the same change here,
 * at the same position.
 */
#pragma once
/// The keys of the posted analytics documents, in the order they are written: the application
/// record and the session inside it. The game service checks posts against them.

#include <array>
#include <string_view>

namespace Korvath::ServiceKit {

// The size is spelled out, so it must grow with the list: a fifteenth key with the size left at 14
// does not compile, while a size of 15 with 14 keys compiles and leaves an empty view at the end.
// The value under "session" is the object that kSessionDataKeys describes, or null.
inline constexpr std::array<std::string_view, 14> kAppDataKeys = {"device_key",
                                                                  "device_platform",
                                                                  "device_advertising_id",
                                                                  "device_model",
                                                                  "device_os_version",
                                                                  "device_memory_size",
                                                                  "device_processor_count",
                                                                  "device_processor_frequency",
                                                                  "device_processor_type",
                                                                  "game_key",
                                                                  "game_version",
                                                                  "game_ab_testing",
                                                                  "sdk_version",
                                                                  "session"};

// Spelling matters, mixed styles included: bundleID, installerName and inApps sit among snake_case
// names because the keys equal the SessionData field names. The order follows the declaration, not
// the order of assignment: time_no_ads precedes time_ads here, while SessionEnd sets them the
// other way round.
inline constexpr std::array<std::string_view, 25> kSessionDataKeys = {"key",
                                                                      "is_first",
                                                                      "nb_start",
                                                                      "nb_win",
                                                                      "nb_lose",
                                                                      "playtime",
                                                                      "time_load",
                                                                      "time_no_ads",
                                                                      "time_ads",
                                                                      "fps",
                                                                      "fps_no_ads",
                                                                      "fps_ads",
                                                                      "app_tracking_status",
                                                                      "push_notif_status",
                                                                      "tenjin",
                                                                      "bundleID",
                                                                      "mmp",
                                                                      "mediation",
                                                                      "installerName",
                                                                      "events",
                                                                      "games",
                                                                      "inApps",
                                                                      "ads_interstitial",
                                                                      "ads_rewarded",
                                                                      "ads_banner"};

}  // namespace Korvath::ServiceKit
