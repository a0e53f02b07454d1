#pragma once
/// Reading and writing the configuration files: `kxconfig.json` (designer data, committed,
/// never holds a secret) and the git-ignored `kxconfig.local.json` beside it that holds the
/// secrets. Formats in docs/data.md. Every failure is an engine::DataError naming the file.

#include <filesystem>
#include <string>

#include "engine/platform/system_locale.h"
#include "game/services/kx_config.h"
#include "game/services/service_settings.h"

namespace engine {
class DataNode;
}

namespace Korvath::ServiceKit {

struct ServiceConfigFiles {
  KXConfig config;
  ServiceSecrets secrets;
};

/// `kxconfig.local.json` in the folder of `configFile`.
std::filesystem::path LocalConfigPath(const std::filesystem::path& configFile);

/// Reads `configFile` and, when present, the local file beside it. The secrets are copied into
/// the record too (`MmpAdjustAppToken`).
ServiceConfigFiles LoadServiceConfig(const std::filesystem::path& configFile);

/// The record of a parsed `kxconfig.json` document. Keys are the field names; absent keys keep
/// their defaults; unknown keys and secret keys are errors.
KXConfig ParseKXConfig(const engine::DataNode& root);
/// The secrets of a parsed `kxconfig.local.json` document.
ServiceSecrets ParseServiceSecrets(const engine::DataNode& root);

/// Environment variables SHURIKEN_ADJUST_APP_TOKEN, SHURIKEN_TENJIN_API_KEY and
/// SHURIKEN_ADS_SDK_KEY, when set and not empty, replace the matching secret.
void ApplySecretsFromEnvironment(ServiceSecrets& secrets, const engine::platform::EnvironmentReader& environment);

/// `config` as a `kxconfig.json` document (every field in record order, secrets left out).
std::string KXConfigJsonText(const KXConfig& config);
/// `secrets` as a `kxconfig.local.json` document.
std::string SecretsJsonText(const ServiceSecrets& secrets);

/// Writes `text` to `file` through a temporary file in the same folder and a rename, so the
/// file is either the old or the new one. Throws GameError naming the file on failure (the old
/// file is then unchanged).
void WriteFileAtomically(const std::filesystem::path& file, const std::string& text);

}  // namespace Korvath::ServiceKit
