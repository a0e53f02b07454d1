#pragma once
/// The settings document of the game service (`GET <base>6/games/setting/<gameKxId>`):
/// `{"data": {...}}` with the game's ad units, attribution switches and application ids. A reply
/// from the network is untrusted: anything that is not this document is refused with a
/// DataError and nothing is taken from it. Mapping to KXConfig in docs/data.md.

#include <string>
#include <string_view>

#include "game/services/kx_config.h"
#include "game/services/service_settings.h"

namespace Korvath::ServiceKit {

/// The values of one settings document (texts that were null or absent are "").
struct SettingsDocument {
  std::string key;
  bool isKorvath = false;
  std::string name;
  std::string androidKey;
  std::string iosBundleId;
  std::string iosKey;
  std::string facebookAppId;
  std::string admobAndroidAppId;
  std::string admobIosAppId;
  struct AdUnits {
    std::string interstitial;
    std::string rewarded;
    std::string banner;
  };
  AdUnits applovinIos;
  AdUnits applovinAndroid;
  bool adjustActive = false;
  /// Secret.
  std::string adjustAppToken;
  bool tenjinActive = false;
  struct Aps {
    std::string appId;
    AdUnits units;
  };
  Aps apsIos;
  Aps apsAndroid;
};

/// Parses and checks a settings document; `source` names it in errors. Throws DataError.
SettingsDocument ParseSettingsDocument(std::string source, std::string_view text);

/// Copies the document's values into the record and its secret into `secrets`.
void ApplySettingsDocument(const SettingsDocument& document, KXConfig& config, ServiceSecrets& secrets);

/// "games/setting/" + the game id percent-encoded as one path segment.
std::string SettingsDocumentPath(std::string_view gameKxId);

}  // namespace Korvath::ServiceKit
