/*
 * Turns the JSON reply of the game service into a SettingsDocument and copies that into the
 * configuration record. The small readers at the top set the rules for the whole parse: an absent
 * or null member becomes an empty value, a member of the wrong kind raises an error.
 * ParseSettingsDocument builds its result on the side and returns it only when all checks have
 * passed, so ApplySettingsDocument, which checks nothing itself, must be given a finished
 * document.
 */
#include "game/services/settings_document.h"

#include <fmt/format.h>

#include "engine/net/percent_encoding.h"
#include "engine/resources/data_node.h"
#include "engine/resources/json_file.h"

namespace Korvath::ServiceKit {
namespace {

/// A text member: absent or null reads "", anything but a string is an error.
std::string Text(const engine::DataNode& object, std::string_view key) {
  const auto child = object.Find(key);
  if (!child || child->IsNull()) return {};
  return child->AsString();
}

// Follows the same rule as Text: absent or null reads false, so an attribution switch missing from
// the document counts as off.
bool Flag(const engine::DataNode& object, std::string_view key) {
  const auto child = object.Find(key);
  if (!child || child->IsNull()) return false;
  return child->AsBool();
}

/// An object member; absent or null gives nullopt, anything else but an object is an error.
std::optional<engine::DataNode> Object(const engine::DataNode& object, std::string_view key) {
  auto child = object.Find(key);
  if (!child || child->IsNull()) return std::nullopt;
  if (!child->IsObject()) child->Fail(fmt::format("expected an object, got {}", child->KindName()));
  return child;
}

// A missing platform object yields three empty unit ids, not an error, so a game may have units on
// one platform only.
SettingsDocument::AdUnits Units(const std::optional<engine::DataNode>& node) {
  SettingsDocument::AdUnits units;
  if (!node) return units;
  units.interstitial = Text(*node, "interstitial");
  units.rewarded = Text(*node, "rewarded");
  units.banner = Text(*node, "banner");
  return units;
}

// The unit ids sit beside "app_id" in the same object, which is why the node is handed on to Units
// unchanged.
SettingsDocument::Aps Aps(const std::optional<engine::DataNode>& node) {
  SettingsDocument::Aps aps;
  if (!node) return aps;
  aps.appId = Text(*node, "app_id");
  aps.units = Units(node);
  return aps;
}

}  // namespace

// Only the root object, "data" and the presence of "key" are required. Everything below is
// optional, but must have the right kind when it is there.
SettingsDocument ParseSettingsDocument(std::string source, std::string_view text) {
  const engine::DataDocument document = engine::ParseJsonText(std::move(source), text);
  const engine::DataNode root = document.Root();
  if (!root.IsObject()) root.Fail(fmt::format("expected an object, got {}", root.KindName()));
  const auto data = Object(root, "data");
  if (!data) root.Fail("missing the settings object \"data\"");
  // Asked separately because Text would read an absent key as "" and let the document through.
  if (!data->Has("key")) data->Fail("missing required key \"key\"");
  SettingsDocument d;
  d.key = Text(*data, "key");
  d.isKorvath = Flag(*data, "isKorvath");
  d.name = Text(*data, "name");
  d.androidKey = Text(*data, "android_key");
  d.iosBundleId = Text(*data, "ios_bundle_id");
  d.iosKey = Text(*data, "ios_key");
  d.facebookAppId = Text(*data, "facebook_app_id");
  d.admobAndroidAppId = Text(*data, "admob_android_app_id");
  d.admobIosAppId = Text(*data, "admob_ios_app_id");
  // The results of these two reads are dropped on purpose: the calls only check the kind, so a
  // number here still refuses the document.
  Text(*data, "google_services_ios");
  Text(*data, "google_services_android");
  if (const auto applovin = Object(*data, "applovin")) {
    if (const auto adunits = Object(*applovin, "adunits")) {
      d.applovinIos = Units(Object(*adunits, "ios"));
      d.applovinAndroid = Units(Object(*adunits, "android"));
    }
  }
  if (const auto mmps = Object(*data, "mmps")) {
    if (const auto adjust = Object(*mmps, "adjust")) {
      d.adjustActive = Flag(*adjust, "active");
      d.adjustAppToken = Text(*adjust, "app_token");
    }
    if (const auto tenjin = Object(*mmps, "tenjin")) d.tenjinActive = Flag(*tenjin, "active");
  }
  d.apsIos = Aps(Object(*data, "aps_ios"));
  d.apsAndroid = Aps(Object(*data, "aps_android"));
  return d;
}

// Overwrites each listed field without looking at its old value, so a text missing from the
// document clears what the configuration held before. Fields not listed, such as gameKxId, keep
// their value; key, isKorvath, androidKey and iosBundleId are parsed but not copied.
void ApplySettingsDocument(const SettingsDocument& d, KXConfig& c, ServiceSecrets& secrets) {
  c.Name = d.name;
  c.FbAppId = d.facebookAppId;
  c.appleId = d.iosKey;
  c.AdMobAndroidAppId = d.admobAndroidAppId;
  c.AdMobIosAppId = d.admobIosAppId;
  c.IosInterstitial = d.applovinIos.interstitial;
  c.IosRewarded = d.applovinIos.rewarded;
  c.IosBanner = d.applovinIos.banner;
  c.AndroidInterstitial = d.applovinAndroid.interstitial;
  c.AndroidRewarded = d.applovinAndroid.rewarded;
  c.AndroidBanner = d.applovinAndroid.banner;
  c.MmpAdjust = d.adjustActive;
  c.MmpTenjin = d.tenjinActive;
  c.AmazonIosAppID = d.apsIos.appId;
  c.AmazonIosInterstitial = d.apsIos.units.interstitial;
  c.AmazonIosRewarded = d.apsIos.units.rewarded;
  c.AmazonIosBanner = d.apsIos.units.banner;
  c.AmazonAndroidAppID = d.apsAndroid.appId;
  c.AmazonAndroidInterstitial = d.apsAndroid.units.interstitial;
  c.AmazonAndroidRewarded = d.apsAndroid.units.rewarded;
  c.AmazonAndroidBanner = d.apsAndroid.units.banner;
  secrets.adjustAppToken = d.adjustAppToken;
  c.MmpAdjustAppToken = d.adjustAppToken;
}

// Encoding keeps the id within one path segment: "a/b" becomes "a%2Fb" and cannot add a level to
// the path.
std::string SettingsDocumentPath(std::string_view gameKxId) {
  return "games/setting/" + engine::net::PercentEncode(gameKxId);
}

}  // namespace Korvath::ServiceKit
