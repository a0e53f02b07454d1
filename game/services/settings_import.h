#pragma once
/// The settings import tool (`shuriken-cup --import-settings FILE|URL`): fills the
/// configuration file from the game service's settings document. A URL is the service's base
/// address (http(s), ending in "/v"); the document's path with the configuration's game id is
/// appended. The document's secret goes to the git-ignored local file beside the configuration.
/// On any error nothing is written and the exit code is 2.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace Korvath::ServiceKit {

struct ImportOutcome {
  int exitCode = 0;
  /// Lines for the user (stdout on success, stderr on failure); never a secret.
  std::vector<std::string> lines;
};

ImportOutcome ImportSettings(const std::string& source, const std::filesystem::path& configFile,
                             std::chrono::milliseconds timeout = std::chrono::milliseconds(15000));

}  // namespace Korvath::ServiceKit
