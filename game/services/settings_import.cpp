/*
 * Carries out one settings import from start to end: load the configuration, obtain the document
 * from the service or a file, parse it, apply it, write two files. Both sources deliver a Fetched,
 * so the later steps do not depend on where the text came from. Writing starts only after loading,
 * fetching and parsing have succeeded. Failures become an ImportOutcome with exit code 2 and the
 * lines to show the user.
 */
#include "game/services/settings_import.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/core/world.h"
#include "engine/net/http_client.h"
#include "engine/resources/data_error.h"
#include "game/services/kx_config_file.h"
#include "game/services/request_manager.h"
#include "game/services/service_url.h"
#include "game/services/settings_document.h"

namespace Korvath::ServiceKit {
namespace {

constexpr const char* kNoGameId = "Please enter Game Kx Id.";
constexpr const char* kImportFailed = "Error: Impossible to import config. Check your Game Kx Id or your connection.";

// `name` is the full address or path and appears in messages; a non-empty `error` means that
// `text` must not be used.
struct Fetched {
  std::string text;
  std::string name;
  std::string error;
};

bool IsAddress(const std::string& source) {
  return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0 || source.find("://") != std::string::npos;
}

Fetched FetchFromService(const std::string& base, const std::string& gameKxId, std::chrono::milliseconds timeout) {
  Fetched f;
  if (const auto problem = CheckServiceBaseUrl(base)) {
    f.error = fmt::format("--import-settings {}: {}", base, *problem);
    return f;
  }
  f.name = fmt::format("{}{}/{}", base, RequestManager::VERSION, SettingsDocumentPath(gameKxId));
  // The HTTP client belongs to a World, so a temporary one is created for this single request. The
  // reply text is copied into the result before that World is destroyed at return.
  engine::WorldOptions options;
  options.logToStderr = false;
  engine::World world(options);
  auto& http = world.Get<engine::net::HttpClient>();
  auto request = http.Get(f.name);
  http.FinishInFlight(timeout);
  // Not done after the wait means the time ran out, so this is tested before the error flags.
  // Dividing by 1000.0 keeps fractions: 2500 ms is reported as 2.5 s.
  if (!request->done()) {
    f.error = fmt::format("{}: no answer within {} s", f.name, timeout.count() / 1000.0);
  } else if (request->connectionError() || request->protocolError()) {
    f.error = fmt::format("{}: {}", f.name, request->error());
  } else {
    f.text = request->text();
  }
  return f;
}

Fetched ReadDocumentFile(const std::string& path) {
  Fetched f;
  f.name = path;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    f.error = fmt::format("{}: cannot be read", path);
    return f;
  }
  std::stringstream text;
  text << in.rdbuf();
  f.text = text.str();
  return f;
}

ImportOutcome Fail(std::vector<std::string> lines) { return {2, std::move(lines)}; }

}  // namespace

// A game id is demanded even when the source is a file, where it is not needed to find the
// document.
ImportOutcome ImportSettings(const std::string& source, const std::filesystem::path& configFile,
                             std::chrono::milliseconds timeout) {
  ServiceConfigFiles files;
  try {
    files = LoadServiceConfig(configFile);
  } catch (const engine::DataError& error) {
    return Fail({error.what()});
  }
  if (files.config.gameKxId.empty())
    return Fail({kNoGameId, fmt::format("{}: $.gameKxId: the game's id is empty", configFile.generic_string())});

  const Fetched fetched =
      IsAddress(source) ? FetchFromService(source, files.config.gameKxId, timeout) : ReadDocumentFile(source);
  if (!fetched.error.empty()) return Fail({kImportFailed, fetched.error});
  SettingsDocument document;
  try {
    document = ParseSettingsDocument(fetched.name, fetched.text);
  } catch (const engine::DataError& error) {
    return Fail({kImportFailed, error.what()});
  }

  // Applied on top of the loaded values, so settings the document does not cover are written back
  // as they were.
  ApplySettingsDocument(document, files.config, files.secrets);
  const std::filesystem::path local = LocalConfigPath(configFile);
  try {
    // The secret first: should the second write fail, the committed file is still the old one.
    WriteFileAtomically(local, SecretsJsonText(files.secrets));
    ::chmod(local.c_str(), 0600);
    WriteFileAtomically(configFile, KXConfigJsonText(files.config));
  } catch (const engine::GameError& error) {
    return Fail({error.what()});
  }
  // The success line names the two files and the source, but prints none of the imported values.
  return {0,
          {fmt::format("imported the settings of '{}' from {} into {} (secrets into {})", files.config.gameKxId,
                       fetched.name, configFile.generic_string(), local.generic_string())}};
}

}  // namespace Korvath::ServiceKit
