/*
 * Converts the configuration record and the service secrets to JSON documents and back. Loading
 * parses the designer file strictly, then the local file beside it if there is one, and copies one
 * secret into the record. Tables of names and member pointers drive the plain fields in both
 * directions, while the key list fixes which keys are accepted and the order they are written in.
 * Writing is split in two: the text functions only build a document, and WriteFileAtomically puts
 * it on disk.
 */
#include "game/services/kx_config_file.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/error.h"
#include "engine/resources/data_node.h"
#include "engine/resources/json_file.h"

namespace Korvath::ServiceKit {
namespace {

using Json = nlohmann::ordered_json;

// Used for both reading and writing, so a category missing from this table would be left out of
// the written list.
constexpr std::array<engine::EnumName<KXLogCategories>, 3> kCategoryNames{{
    {"SKResourceLoad", KXLogCategories::SKResourceLoad},
    {"SKRequests", KXLogCategories::SKRequests},
    {"ApplovinMax", KXLogCategories::ApplovinMax},
}};

// The record does have a field for the first of these, but none of them is in kConfigKeys, so the
// writer cannot put them in the designer file.
constexpr const char* kSecretKeys[] = {"MmpAdjustAppToken", "TenjinApiKey", "AdsSdkKey"};

// One table drives reading and writing of the plain fields, in record order.
template <class T>
struct Field {
  // The JSON key, which must also appear in kConfigKeys or the reader rejects it and the writer
  // skips it.
  const char* name;
  // A pointer to member: c.*f.member reaches this field in whichever record c is.
  T KXConfig::*member;
};

// The count must match the entries. Too small does not compile; too large leaves trailing entries
// with null names, which FindField would compare against.
constexpr std::array<Field<bool>, 13> kBools{{
    {"Vibration", &KXConfig::Vibration},
    {"VibrationDebugLog", &KXConfig::VibrationDebugLog},
    {"SoundEffect", &KXConfig::SoundEffect},
    {"SoundMusic", &KXConfig::SoundMusic},
    {"NotifAuthorizationAlert", &KXConfig::NotifAuthorizationAlert},
    {"NotifAuthorizationBadge", &KXConfig::NotifAuthorizationBadge},
    {"NotifAuthorizationSound", &KXConfig::NotifAuthorizationSound},
    {"ABDebugLog", &KXConfig::ABDebugLog},
    {"RateBoxShow", &KXConfig::RateBoxShow},
    {"BannerDisplayOnInit", &KXConfig::BannerDisplayOnInit},
    {"BannerDisplayOnInitEditor", &KXConfig::BannerDisplayOnInitEditor},
    {"MmpAdjust", &KXConfig::MmpAdjust},
    {"MmpTenjin", &KXConfig::MmpTenjin},
}};

// MmpAdjustAppToken is left out on purpose of the format: it is a string field of the record, but
// it comes from the secrets and not from this document.
constexpr std::array<Field<std::string>, 21> kStrings{{
    {"gameKxId", &KXConfig::gameKxId},
    {"ABForcedSample", &KXConfig::ABForcedSample},
    {"Name", &KXConfig::Name},
    {"FbAppId", &KXConfig::FbAppId},
    {"appleId", &KXConfig::appleId},
    {"AdMobAndroidAppId", &KXConfig::AdMobAndroidAppId},
    {"AdMobIosAppId", &KXConfig::AdMobIosAppId},
    {"IosInterstitial", &KXConfig::IosInterstitial},
    {"IosRewarded", &KXConfig::IosRewarded},
    {"IosBanner", &KXConfig::IosBanner},
    {"AndroidInterstitial", &KXConfig::AndroidInterstitial},
    {"AndroidRewarded", &KXConfig::AndroidRewarded},
    {"AndroidBanner", &KXConfig::AndroidBanner},
    {"AmazonIosAppID", &KXConfig::AmazonIosAppID},
    {"AmazonIosInterstitial", &KXConfig::AmazonIosInterstitial},
    {"AmazonIosRewarded", &KXConfig::AmazonIosRewarded},
    {"AmazonIosBanner", &KXConfig::AmazonIosBanner},
    {"AmazonAndroidAppID", &KXConfig::AmazonAndroidAppID},
    {"AmazonAndroidInterstitial", &KXConfig::AmazonAndroidInterstitial},
    {"AmazonAndroidRewarded", &KXConfig::AmazonAndroidRewarded},
    {"AmazonAndroidBanner", &KXConfig::AmazonAndroidBanner},
}};

// Keys of kxconfig.json in record order (the writer follows it; the reader accepts exactly these).
constexpr std::string_view kConfigKeys[] = {"gameKxId",
                                            "Vibration",
                                            "VibrationDebugLog",
                                            "SoundEffect",
                                            "SoundMusic",
                                            "NotifAuthorizationAlert",
                                            "NotifAuthorizationBadge",
                                            "NotifAuthorizationSound",
                                            "NotificationsAuto",
                                            "ABVersion",
                                            "ABForcedSample",
                                            "ABSamples",
                                            "ABDebugLog",
                                            "RateBoxShow",
                                            "BannerDisplayOnInit",
                                            "BannerDisplayOnInitEditor",
                                            "InterstitialInterval",
                                            "activeLogs",
                                            "Name",
                                            "FbAppId",
                                            "appleId",
                                            "MmpAdjust",
                                            "MmpTenjin",
                                            "AdMobAndroidAppId",
                                            "AdMobIosAppId",
                                            "IosInterstitial",
                                            "IosRewarded",
                                            "IosBanner",
                                            "AndroidInterstitial",
                                            "AndroidRewarded",
                                            "AndroidBanner",
                                            "AmazonIosAppID",
                                            "AmazonIosInterstitial",
                                            "AmazonIosRewarded",
                                            "AmazonIosBanner",
                                            "AmazonAndroidAppID",
                                            "AmazonAndroidInterstitial",
                                            "AmazonAndroidRewarded",
                                            "AmazonAndroidBanner"};

// Every member may be absent and then takes the same default as the struct, but a member outside
// this list is rejected. A new field needs a line here, a name in the list and an entry in
// KXConfigJsonText.
Notification ParseNotification(const engine::DataNode& node) {
  node.RejectUnknown(
      {"key", "title", "message", "minutes", "repeats", "optionAlert", "optionSound", "optionBadge", "numberBadge"});
  Notification n;
  n.key = node.Optional<std::string>("key", "");
  n.title = node.Optional<std::string>("title", "");
  n.message = node.Optional<std::string>("message", "");
  n.minutes = node.Optional<int>("minutes", 0);
  n.repeats = node.Optional<bool>("repeats", false);
  n.optionAlert = node.Optional<bool>("optionAlert", false);
  n.optionSound = node.Optional<bool>("optionSound", false);
  n.optionBadge = node.Optional<bool>("optionBadge", false);
  n.numberBadge = node.Optional<int>("numberBadge", 0);
  return n;
}

KXLogCategories ParseCategories(const engine::DataNode& node) {
  std::int32_t flags = 0;
  // The flags are joined with OR, so order and repeats in the list do not matter, and an empty
  // list gives 0.
  for (const engine::DataNode& item : node.Items()) flags |= static_cast<std::int32_t>(item.AsEnum(kCategoryNames));
  return static_cast<KXLogCategories>(flags);
}

Json CategoriesJson(KXLogCategories categories) {
  Json list = Json::array();
  for (const auto& entry : kCategoryNames) {
    // Tests each named bit separately, so a combined value yields one name per set flag, in table
    // order rather than the order once read.
    if (static_cast<std::int32_t>(categories) & static_cast<std::int32_t>(entry.value))
      list.push_back(std::string(entry.name));
  }
  return list;
}

// T must be given by the caller, as it cannot be deduced from the table. A null result means the
// key is not a field of that type, which KXConfigJsonText uses to pick the branch for each key.
template <class T>
const Field<T>* FindField(const auto& table, std::string_view name) {
  for (const Field<T>& f : table) {
    if (name == f.name) return &f;
  }
  return nullptr;
}

std::string ReadOptionalString(const engine::DataNode& root, const char* key) {
  return root.Optional<std::string>(key, "");
}

}  // namespace

std::filesystem::path LocalConfigPath(const std::filesystem::path& configFile) {
  // Only the folder of the given path matters: "data/config/kxconfig.json" gives
  // "data/config/kxconfig.local.json".
  return configFile.parent_path() / "kxconfig.local.json";
}

KXConfig ParseKXConfig(const engine::DataNode& root) {
  if (!root.IsObject()) root.Fail(fmt::format("expected an object, got {}", root.KindName()));
  // Runs before the unknown-key test, which would stop these keys too, so that the error tells the
  // reader where the value belongs.
  for (const char* secret : kSecretKeys) {
    if (root.Has(secret))
      root.Child(secret).Fail("secret values belong in kxconfig.local.json (git-ignored), never in this file");
  }
  // Checking the document's own keys catches a misspelt name, which would otherwise look like an
  // absent key and silently leave the default in place.
  for (const auto& [key, node] : root.Members()) {
    if (std::find(std::begin(kConfigKeys), std::end(kConfigKeys), key) == std::end(kConfigKeys))
      node.Fail(fmt::format("unknown key (allowed: {})", fmt::join(kConfigKeys, ", ")));
  }
  KXConfig c;
  // The field's current value is passed as the fallback, so the defaults are written once, in the
  // struct, and an absent key keeps them.
  for (const auto& f : kBools) c.*f.member = root.Optional<bool>(f.name, c.*f.member);
  for (const auto& f : kStrings) c.*f.member = root.Optional<std::string>(f.name, c.*f.member);
  c.ABVersion = root.Optional<int>("ABVersion", c.ABVersion);
  if (auto node = root.Find("InterstitialInterval")) {
    // The interval is in seconds, so the upper limit of 86400 is one day (24 * 3600).
    node->RequireRange(0.0f, 86400.0f);
    c.InterstitialInterval = node->As<float>();
  }
  if (auto node = root.Find("activeLogs")) c.activeLogs = ParseCategories(*node);
  if (auto node = root.Find("ABSamples")) {
    // The record is fresh and its list empty, so the result holds exactly the document's items, in
    // order and with duplicates kept.
    for (const engine::DataNode& item : node->Items()) c.ABSamples.push_back(item.AsString());
  }
  if (auto node = root.Find("NotificationsAuto")) {
    for (const engine::DataNode& item : node->Items()) c.NotificationsAuto.push_back(ParseNotification(item));
  }
  return c;
}

ServiceSecrets ParseServiceSecrets(const engine::DataNode& root) {
  if (!root.IsObject()) root.Fail(fmt::format("expected an object, got {}", root.KindName()));
  // The same three names as kSecretKeys; a new secret has to be added to both, and to
  // SecretsJsonText.
  root.RejectUnknown({"MmpAdjustAppToken", "TenjinApiKey", "AdsSdkKey"});
  ServiceSecrets s;
  s.adjustAppToken = ReadOptionalString(root, "MmpAdjustAppToken");
  s.tenjinApiKey = ReadOptionalString(root, "TenjinApiKey");
  s.adsSdkKey = ReadOptionalString(root, "AdsSdkKey");
  return s;
}

ServiceConfigFiles LoadServiceConfig(const std::filesystem::path& configFile) {
  ServiceConfigFiles files;
  files.config = ParseKXConfig(engine::LoadJsonFile(configFile).Root());
  const std::filesystem::path local = LocalConfigPath(configFile);
  std::error_code ec;
  // The local file is optional. With the error_code overload a failed lookup also counts as
  // absent, and the secrets then keep their defaults.
  if (std::filesystem::exists(local, ec)) files.secrets = ParseServiceSecrets(engine::LoadJsonFile(local).Root());
  // ParseKXConfig never fills this field, so it is set here from the secrets, the only one of the
  // three with a place in the record.
  files.config.MmpAdjustAppToken = files.secrets.adjustAppToken;
  return files;
}

// Meant to follow loading, so that the environment wins over the local file. It changes only the
// secrets passed in; the token in the record was copied earlier, in LoadServiceConfig.
void ApplySecretsFromEnvironment(ServiceSecrets& secrets, const engine::platform::EnvironmentReader& environment) {
  const auto apply = [&](const char* name, std::string& target) {
    const char* value = environment(name);
    // The null test must come first, since an unset variable has no first character to read. An
    // empty variable leaves the target alone and so cannot be used to clear a secret.
    if (value && *value) target = value;
  };
  apply("SHURIKEN_ADJUST_APP_TOKEN", secrets.adjustAppToken);
  apply("SHURIKEN_TENJIN_API_KEY", secrets.tenjinApiKey);
  apply("SHURIKEN_ADS_SDK_KEY", secrets.adsSdkKey);
}

// Walks kConfigKeys instead of the field tables, because the tables group fields by type and would
// lose the record order; ordered_json then keeps the order of insertion. A key that matches no
// branch is left out of the document without an error.
std::string KXConfigJsonText(const KXConfig& c) {
  Json doc = Json::object();
  for (const std::string_view key : kConfigKeys) {
    if (const auto* f = FindField<bool>(kBools, key)) {
      doc[std::string(key)] = c.*f->member;
    } else if (const auto* g = FindField<std::string>(kStrings, key)) {
      doc[std::string(key)] = c.*g->member;
    } else if (key == "ABVersion") {
      doc[std::string(key)] = c.ABVersion;
    } else if (key == "InterstitialInterval") {
      // The float widens to double when stored, so 0.1f is written as 0.10000000149011612 and
      // reads back as the same float.
      doc[std::string(key)] = c.InterstitialInterval;
    } else if (key == "activeLogs") {
      doc[std::string(key)] = CategoriesJson(c.activeLogs);
    } else if (key == "ABSamples") {
      doc[std::string(key)] = c.ABSamples;
    } else if (key == "NotificationsAuto") {
      Json list = Json::array();
      for (const Notification& n : c.NotificationsAuto) {
        // Every inner pair starts with a string, so the library builds an object here and not an
        // array of arrays. The names must be the ones ParseNotification accepts.
        list.push_back(Json{{"key", n.key},
                            {"title", n.title},
                            {"message", n.message},
                            {"minutes", n.minutes},
                            {"repeats", n.repeats},
                            {"optionAlert", n.optionAlert},
                            {"optionSound", n.optionSound},
                            {"optionBadge", n.optionBadge},
                            {"numberBadge", n.numberBadge}});
      }
      doc[std::string(key)] = list;
    }
  }
  return doc.dump(2) + "\n";
}

// All three keys are written even when empty, and an empty value reads back as the same empty
// secret. The result holds the secrets in plain text, so it must not be logged.
std::string SecretsJsonText(const ServiceSecrets& s) {
  Json doc = Json::object();
  doc["MmpAdjustAppToken"] = s.adjustAppToken;
  doc["TenjinApiKey"] = s.tenjinApiKey;
  doc["AdsSdkKey"] = s.adsSdkKey;
  return doc.dump(2) + "\n";
}

void WriteFileAtomically(const std::filesystem::path& file, const std::string& text) {
  // The name stays in the target's folder, because a rename replaces a file in one step only
  // within one file system. The process id keeps two processes apart: "kxconfig.json" in process
  // 4242 uses "kxconfig.json.tmp-4242". Two writes of the same file within one process would share
  // that name and must not overlap.
  const std::filesystem::path temp =
      file.parent_path() / (file.filename().string() + ".tmp-" + std::to_string(getpid()));
  {
    // The stream lives in its own block so that it is closed before the rename below.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Pushes the buffered text out now, so that a failure such as a full disk shows in the stream
    // state tested next.
    out.flush();
    if (!out) {
      std::error_code ignored;
      // The error code overload keeps a failed clean-up from throwing in place of the error that
      // matters.
      std::filesystem::remove(temp, ignored);
      throw engine::GameError(fmt::format("{}: cannot write", file.generic_string()));
    }
  }
  std::error_code ec;
  // Until this call succeeds the target has not been touched, so each failure path only has to
  // remove the temporary file.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw engine::GameError(fmt::format("{}: cannot replace ({})", file.generic_string(), ec.message()));
  }
}

}  // namespace Korvath::ServiceKit
