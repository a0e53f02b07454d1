/*
 * Turns analytics records into JSON text. SessionDataJson() and AppDataJson() are the entry
 * points: each builds a tree, with the ToJson() overloads converting nested records and List()
 * converting vectors, then dumps it as compact text. The tree is an ordered_json, so keys come out
 * in the order of the assignments.
 */
#include "game/services/analytics_json.h"

#include <nlohmann/json.hpp>

namespace Korvath::ServiceKit {
namespace {

using Json = nlohmann::ordered_json;

// A missing text becomes null and its key is still written: an unset status gives "status":null,
// while an empty one gives "status":"".
Json Text(const OptionalText& text) { return text ? Json(*text) : Json(nullptr); }

Json ToJson(const TenjinData& t) {
  Json j = Json::object();
  j["is_init"] = t.is_init;
  j["advertising_id"] = Text(t.advertising_id);
  j["ad_network"] = Text(t.ad_network);
  j["campaign_id"] = Text(t.campaign_id);
  j["campaign_name"] = Text(t.campaign_name);
  j["site_id"] = Text(t.site_id);
  j["referrer"] = Text(t.referrer);
  j["deferred_deeplink_url"] = Text(t.deferred_deeplink_url);
  j["clicked_tenjin_link"] = t.clicked_tenjin_link;
  j["is_first_session"] = t.is_first_session;
  return j;
}

Json ToJson(const GameData& g) {
  Json j = Json::object();
  j["level"] = g.level;
  j["score"] = g.score;
  j["status"] = Text(g.status);
  j["playtime"] = g.playtime;
  return j;
}

Json ToJson(const InAppData& i) {
  Json j = Json::object();
  j["id"] = Text(i.id);
  j["price"] = i.price;
  j["iso_country_code"] = Text(i.iso_country_code);
  return j;
}

Json ToJson(const AdData& a) {
  Json j = Json::object();
  j["revenue"] = a.revenue;
  j["country_code"] = Text(a.country_code);
  j["network_name"] = Text(a.network_name);
  j["ad_unit_id"] = Text(a.ad_unit_id);
  j["network_placement"] = Text(a.network_placement);
  j["placement"] = Text(a.placement);
  j["creative_id"] = Text(a.creative_id);
  return j;
}

template <class T>
Json List(const std::vector<T>& items) {
  // Made an array explicitly: a default Json is null, so an empty vector would otherwise come out
  // as null instead of [].
  Json list = Json::array();
  for (const T& item : items) list.push_back(ToJson(item));
  return list;
}

Json ToJson(const SessionData& s) {
  Json j = Json::object();
  j["key"] = Text(s.key);
  j["is_first"] = s.is_first;
  j["nb_start"] = s.nb_start;
  j["nb_win"] = s.nb_win;
  j["nb_lose"] = s.nb_lose;
  j["playtime"] = s.playtime;
  j["time_load"] = s.time_load;
  j["time_no_ads"] = s.time_no_ads;
  j["time_ads"] = s.time_ads;
  j["fps"] = s.fps;
  j["fps_no_ads"] = s.fps_no_ads;
  j["fps_ads"] = s.fps_ads;
  j["app_tracking_status"] = Text(s.app_tracking_status);
  j["push_notif_status"] = Text(s.push_notif_status);
  j["tenjin"] = ToJson(s.tenjin);
  // Keys are literals separate from the member names, so renaming a member leaves the output as it
  // is, while editing a literal changes what readers receive.
  j["bundleID"] = Text(s.bundleID);
  j["mmp"] = Text(s.mmp);
  j["mediation"] = Text(s.mediation);
  j["installerName"] = Text(s.installerName);
  // An explicit object, so a session without events gives {} and not null.
  Json events = Json::object();
  // Here the keys come from the data. Should a name occur twice, the later count replaces the
  // earlier one.
  for (const auto& [name, count] : s.events) events[name] = count;
  j["events"] = events;
  j["games"] = List(s.games);
  j["inApps"] = List(s.inApps);
  j["ads_interstitial"] = List(s.ads_interstitial);
  j["ads_rewarded"] = List(s.ads_rewarded);
  j["ads_banner"] = List(s.ads_banner);
  return j;
}

}  // namespace

// dump() throws if a text is not valid UTF-8; nothing here catches that, so it reaches the caller.
// The same goes for AppDataJson().
std::string SessionDataJson(const SessionData& session) { return ToJson(session).dump(); }

std::string AppDataJson(const AppData& a) {
  Json j = Json::object();
  j["device_key"] = Text(a.device_key);
  j["device_platform"] = a.device_platform;
  j["device_advertising_id"] = Text(a.device_advertising_id);
  j["device_model"] = Text(a.device_model);
  j["device_os_version"] = Text(a.device_os_version);
  j["device_memory_size"] = a.device_memory_size;
  j["device_processor_count"] = a.device_processor_count;
  j["device_processor_frequency"] = a.device_processor_frequency;
  j["device_processor_type"] = Text(a.device_processor_type);
  j["game_key"] = Text(a.game_key);
  j["game_version"] = Text(a.game_version);
  j["game_ab_testing"] = Text(a.game_ab_testing);
  j["sdk_version"] = Text(a.sdk_version);
  // Without a session the key stays, with null as its value.
  j["session"] = a.session ? ToJson(*a.session) : Json(nullptr);
  return j.dump();
}

}  // namespace Korvath::ServiceKit
