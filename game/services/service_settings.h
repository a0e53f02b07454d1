#pragma once
/// Settings of the service library that are not designer data: where the game service is,
/// how long requests may take, the secrets the SDK stand-ins need, and whether this is a
/// development build. One per World; the app fills it from flags and the environment, tests
/// set what they need.

#include <string>

#include "engine/core/world.h"

namespace Korvath::ServiceKit {

#ifdef SHURIKEN_DEVELOPMENT_BUILD
inline constexpr bool kDevelopmentBuild = true;
#else
inline constexpr bool kDevelopmentBuild = false;
#endif

/// Secret values: empty by default, read from the git-ignored `kxconfig.local.json` or the
/// environment; never committed, never logged.
struct ServiceSecrets {
  /// Application token of the first attribution service (goes to `KXConfig::MmpAdjustAppToken`).
  std::string adjustAppToken;
  /// API key of the second attribution service.
  std::string tenjinApiKey;
  /// Key of the ad-mediation SDK.
  std::string adsSdkKey;

  bool operator==(const ServiceSecrets&) const = default;
};

class ServiceSettings : public engine::System {
 public:
  explicit ServiceSettings(engine::World& /*world*/) {}

  /// Base address of the game service, ending in "/v"; empty = offline.
  std::string urlProd;
  /// Base address of a local development server, ending in "/v".
  std::string urlDev;
  /// Requests go to `urlDev` (except those that ask for the production address).
  bool devMode = false;
  /// A development build keeps the debug log categories and the forced A/B sample.
  bool developmentBuild = kDevelopmentBuild;
  /// Running inside the editor (never, for this game; kept so the rules read as written).
  bool inEditor = false;
  /// Longest wait at quit for requests still in flight, seconds.
  float quitGraceSeconds = 3.0f;
  /// Request timeouts, seconds (connection set-up, whole request).
  float connectTimeoutSeconds = 5.0f;
  float requestTimeoutSeconds = 15.0f;
  /// Address of the maker's privacy-policy page.
  std::string dataPrivacyUrl = "https://korvath.example/privacy";
  ServiceSecrets secrets;
};

}  // namespace Korvath::ServiceKit
