// Shuriken Cup entry point.

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>

#include "game/services/settings_import.h"
#include "options.h"

int main(int argc, char** argv) {
  const shuriken::ParseResult parsed = shuriken::ParseOptions(argc, argv);
  if (!parsed.options) {
    std::fputs((parsed.message + "\n").c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  const shuriken::Options& options = *parsed.options;
  if (options.version) {
    fmt::print("shuriken-cup {}\n", SHURIKEN_VERSION);
    return 0;
  }
  if (!options.importSettings.empty()) {
    const auto outcome = Korvath::ServiceKit::ImportSettings(
        options.importSettings, std::filesystem::path(options.dataDir) / "config" / "kxconfig.json");
    for (const std::string& line : outcome.lines)
      fmt::print(outcome.exitCode == 0 ? stdout : stderr, "{}{}\n",
                 outcome.exitCode == 0 ? "" : "shuriken-cup: ", line);
    return outcome.exitCode;
  }
  // The engine foundation is in place; matches, the window and screenshots arrive with the
  // match, rendering and shell work. Say so plainly instead of pretending to play.
  fmt::print(stderr,
             "shuriken-cup {}: this build contains the engine foundation only; matches, the window and "
             "screenshots are not built yet\n",
             SHURIKEN_VERSION);
  return 1;
}
