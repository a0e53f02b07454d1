#pragma once
// Command line of the game (see README "Command line").

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shuriken {

struct Options {
  bool headless = false;
  int matches = 1;
  std::uint64_t seed = 1;
  /// --level, when given (the start level: of a new store, or of every independent match).
  std::optional<int> level;
  /// --jobs, when given (independent matches on this many threads; none: a career).
  std::optional<int> jobs;
  bool json = false;
  std::string saveDir;
  int fps = 60;
  std::string screenshot;
  int frames = 120;
  std::string window = "1248x2688";
  std::string scene = "home";
  std::string dataDir = "data";
  /// Base address of the game service ("" = offline); from --service-url, else SHURIKEN_SERVICE_URL.
  std::string serviceUrl;
  /// Settings document to import (a file, or the game service's base address); empty = none.
  std::string importSettings;
  std::string logLevel = "info";
  bool version = false;
};

struct ParseResult {
  std::optional<Options> options;  // empty: exit with `exitCode` after printing `message`
  int exitCode = 0;
  std::string message;
};

/// Parses argv; bad flags give exit code 2 and one line naming the flag. `environment` reads
/// environment variables (SHURIKEN_SERVICE_URL); nullptr means the process environment.
ParseResult ParseOptions(int argc, const char* const* argv, const char* (*environment)(const char*) = nullptr);

}  // namespace shuriken
