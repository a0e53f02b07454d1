/*
 * Turns the command line into an Options value, or into an exit code with a message for the caller
 * to print. CLI11 checks single values while parsing; rules that span several options, and the
 * fallback to the environment for the service address, follow once parsing has succeeded. Nothing
 * is printed here and the process is not ended, so a caller can examine each outcome. The
 * environment reader can be passed in, which lets a caller supply its own variables.
 */
#include "options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "game/services/service_url.h"

namespace shuriken {

ParseResult ParseOptions(int argc, const char* const* argv, const char* (*environment)(const char*)) {
  Options o;
  // The options write straight into the fields of o, so a field whose flag is absent keeps its
  // initial value from the struct.
  CLI::App app{"Shuriken Cup: arcade ninja football, 3-a-side plus keeper", "shuriken-cup"};
  app.add_flag("--headless", o.headless, "simulate without a window");
  app.add_option("--matches", o.matches, "number of matches to play headless")->check(CLI::Range(1, 100000));
  app.add_option("--seed", o.seed, "random seed; the same seed replays the same matches")
      ->check(CLI::Validator(
          [](std::string& s) -> std::string {
            // Only plain decimal digits: the number parser alone would wrap "-5", saturate a value
            // past the range and read "0x10" as hex.
            std::uint64_t value = 0;
            // from_chars stops at the first character that is no digit and reports overflow: "12x"
            // ends before the x, and 18446744073709551616 gives an out-of-range error.
            const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
            if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || error != std::errc() ||
                end != s.data() + s.size())
              return "expected a whole number from 0 to 18446744073709551615, got '" + s + "'";
            return {};
          },
          "UINT64"));
  // Parsed into plain ints and copied below only when the flag was given, because "absent" has a
  // meaning of its own: --jobs 1 asks for independent matches, no --jobs for a career.
  int level = 1;
  int jobs = 1;
  auto* levelOption = app.add_option("--level", level, "start level (of a new store; of every match with --jobs)")
                          ->check(CLI::Range(1, 100000));
  auto* jobsOption =
      app.add_option("--jobs", jobs, "independent matches (own World, own temporary store) on this many threads")
          ->check(CLI::Range(1, 256));
  app.add_flag("--json", o.json, "write the report as one JSON document to stdout");
  auto* saveOption = app.add_option("--save", o.saveDir, "save directory (default $XDG_DATA_HOME/shuriken-cup)");
  app.add_option("--fps", o.fps, "simulated frames per second in headless runs")->check(CLI::Range(10, 1000));
  app.add_option("--screenshot", o.screenshot, "render and write a PNG, then exit");
  app.add_option("--frames", o.frames, "frames to run before the screenshot")->check(CLI::Range(1, 1000000));
  app.add_option("--window", o.window, "window size WxH")
      ->check(CLI::Validator(
          [](std::string& s) -> std::string {
            // Checks the shape only: digits, one x, digits. "1280x720" passes; "x720", "1280x" and
            // "1x2x3" fail. The numbers themselves are not limited, so "0x0" passes too.
            const auto x = s.find('x');
            if (x == std::string::npos || x == 0 || x + 1 == s.size() ||
                s.find_first_not_of("0123456789x") != std::string::npos || s.find('x', x + 1) != std::string::npos)
              return "expected WxH, e.g. 1280x720";
            return {};
          },
          "WxH"));
  app.add_option("--scene", o.scene, "scene for --screenshot")
      ->check(CLI::IsMember({"home", "match", "cast", "halftime", "spells"}));
  app.add_option("--data", o.dataDir, "designer data directory");
  auto* serviceUrl = app.add_option("--service-url", o.serviceUrl,
                                    "base address of the game service, http(s) ending in /v (empty: offline; "
                                    "default $SHURIKEN_SERVICE_URL)");
  app.add_option("--import-settings", o.importSettings,
                 "import the game service's settings document (a FILE, or the service's base URL) into "
                 "DATA/config/kxconfig.json, then exit");
  app.add_option("--log-level", o.logLevel, "trace, debug, info, warn, error or off")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
  // Only recorded here. The other flags are still checked, so --version with --matches 0 ends in
  // an error.
  app.add_flag("--version", o.version, "print the version and exit");

  try {
    // Help is caught before the general ParseError, its base class, to keep exit code 0.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return {std::nullopt, 0, app.help()};
  } catch (const CLI::ParseError& e) {
    return {std::nullopt, 2, std::string("shuriken-cup: ") + e.what() + " (try --help)"};
  }
  if (levelOption->count() > 0) o.level = level;
  if (jobsOption->count() > 0) o.jobs = jobs;
  // Tests whether --jobs was given, not its value, so --jobs 1 conflicts with --save as well.
  if (o.jobs && saveOption->count() > 0) {
    return {std::nullopt, 2,
            "shuriken-cup: --save cannot go with --jobs (every independent match has its own temporary store)"};
  }
  // Goes by the flag's presence, not by an empty address: a --service-url given as empty keeps the
  // game offline even when the variable is set.
  if (serviceUrl->count() == 0) {
    const char* fromEnvironment =
        environment ? environment("SHURIKEN_SERVICE_URL") : std::getenv("SHURIKEN_SERVICE_URL");
    if (fromEnvironment) o.serviceUrl = fromEnvironment;
  }
  // Runs after the fallback so that an address from the environment passes the same check; the
  // message then names the source the user has to correct.
  if (const auto problem = Korvath::ServiceKit::CheckServiceBaseUrl(o.serviceUrl)) {
    const char* origin = serviceUrl->count() == 0 ? "SHURIKEN_SERVICE_URL" : "--service-url";
    return {std::nullopt, 2, "shuriken-cup: " + std::string(origin) + " '" + o.serviceUrl + "': " + *problem};
  }
  return {o, 0, {}};
}

}  // namespace shuriken
