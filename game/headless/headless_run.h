#pragma once
/// A whole headless run (`shuriken-cup --headless`): the matches, their report and its timing.
///
/// Without `jobs` the matches are a career in one HeadlessWorld: one store (the save directory,
/// or a fresh temporary one), levels advancing, the store's level as the start (`level` only for
/// a store that has none yet). With `jobs` = J, every match is independent: its own World, its
/// own temporary store starting at `level` (default 1), J of them at a time on J threads, all
/// reading one DataCache parsed before the first starts; the report keeps match order, so it does
/// not depend on J.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "game/headless/match_report.h"

namespace Korvath {

struct HeadlessRunOptions {
  int matches = 1;
  std::uint64_t seed = 1;
  std::optional<int> level;
  std::optional<int> jobs;
  std::filesystem::path dataDirectory = "data";
  /// The career's save directory (must be writable); none: a temporary one.
  std::optional<std::filesystem::path> saveDirectory;
  std::string serviceUrl;
  /// Simulated frames per second.
  int fps = 60;
  engine::LogLevel logLevel = engine::LogLevel::Info;
  /// The game's version, for the report.
  std::string version;
};

/// Plays the run. Throws engine::DataError for a bad data file (before any match starts).
RunReport RunHeadless(const HeadlessRunOptions& options);

/// The process's peak resident memory so far, MiB.
double PeakResidentMegabytes();

}  // namespace Korvath
