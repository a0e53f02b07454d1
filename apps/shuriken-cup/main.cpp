// Shuriken Cup entry point.

#include <fmt/format.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/resources/data_error.h"
#include "game/headless/headless_run.h"
#include "game/headless/match_report.h"
#include "game/headless/report_json.h"
#include "game/headless/report_text.h"
#include "game/headless/save_probe.h"
#include "game/services/settings_import.h"
#include "options.h"

namespace {

/// One line on stderr, prefixed with the program's name.
void Complain(const std::string& line) { fmt::print(stderr, "shuriken-cup: {}\n", line); }

/// Plays the headless run of `options`: the report on stdout, 0 when no match counted an error.
int RunHeadless(const shuriken::Options& options) {
  Korvath::HeadlessRunOptions run;
  run.matches = options.matches;
  run.seed = options.seed;
  run.level = options.level;
  run.jobs = options.jobs;
  run.dataDirectory = options.dataDir;
  run.serviceUrl = options.serviceUrl;
  run.fps = options.fps;
  // The option parser has already limited the name to its list; Info only stands in for a name
  // that ParseLogLevel does not know.
  run.logLevel = engine::ParseLogLevel(options.logLevel).value_or(engine::LogLevel::Info);
  run.version = SHURIKEN_VERSION;
  if (!options.saveDir.empty()) {
    // Probed before anything opens the store, so that a bad directory changes nothing in it.
    if (const auto problem = Korvath::ProbeSaveDirectory(options.saveDir)) {
      Complain(fmt::format("--save '{}': {}", options.saveDir, *problem));
      return 2;
    }
    run.saveDirectory = options.saveDir;
  }

  Korvath::RunReport report;
  // Bad designer data ends with 2, like a bad command line or save directory. Other exceptions
  // pass through to main, which returns 1.
  try {
    report = Korvath::RunHeadless(run);
  } catch (const engine::DataError& error) {
    Complain(error.what());
    return 2;
  }
  const std::string text = options.json ? Korvath::ReportJson(report) : Korvath::ReportText(report);
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Flushed so that the report is out before the complaint that may follow on stderr.
  std::fflush(stdout);
  const Korvath::RunSummary summary = Korvath::Summarise(report.matches);
  // A run also fails when it yields fewer records than asked for: --matches 5 with 4 records
  // returns 1 even if none of them counted an error.
  if (summary.errors > 0 || summary.stalled > 0 || static_cast<int>(report.matches.size()) < run.matches) {
    // One error and two stalled matches read "1 error in the run, 2 match(es) made no progress".
    Complain(fmt::format("{} error{} in the run{}", summary.errors, summary.errors == 1 ? "" : "s",
                         summary.stalled > 0 ? fmt::format(", {} match(es) made no progress", summary.stalled) : ""));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const shuriken::ParseResult parsed = shuriken::ParseOptions(argc, argv);
  // Empty options cover help as well as errors: help carries code 0 and goes to stdout, a bad flag
  // carries 2 and goes to stderr.
  if (!parsed.options) {
    std::fputs((parsed.message + "\n").c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  const shuriken::Options& options = *parsed.options;
  if (options.version) {
    fmt::print("shuriken-cup {}\n", SHURIKEN_VERSION);
    return 0;
  }
  // The modes are tested in a fixed order and the first one asked for wins: version, import,
  // screenshot, then play. An import therefore never starts a match.
  if (!options.importSettings.empty()) {
    const auto outcome = Korvath::ServiceKit::ImportSettings(
        options.importSettings, std::filesystem::path(options.dataDir) / "config" / "kxconfig.json");
    // On success the lines go to stdout bare; on failure they go to stderr, each with the
    // program's name in front.
    for (const std::string& line : outcome.lines)
      fmt::print(outcome.exitCode == 0 ? stdout : stderr, "{}{}\n",
                 outcome.exitCode == 0 ? "" : "shuriken-cup: ", line);
    return outcome.exitCode;
  }
  if (!options.screenshot.empty()) {
    Complain("screenshots are not built yet");
    return 1;
  }
  // The flag decides only whether this notice appears; both cases go on to the headless run.
  if (!options.headless) {
    fmt::print(stderr, "shuriken-cup {}: the window is not built yet; playing headless\n", SHURIKEN_VERSION);
  }
  try {
    return RunHeadless(options);
  } catch (const std::exception& error) {
    Complain(error.what());
    return 1;
  }
}
