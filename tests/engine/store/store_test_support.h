#pragma once
/// Shared helpers for the save store tests: a temporary save directory, file bytes, captured logs
/// and raw SQLite access for building files the store must cope with.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_dir.h"

namespace engine::store::testing {

using TempDir = engine::testing::TempDir;

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
/// Names in `dir` (not recursive), sorted.
std::vector<std::string> ListNames(const std::filesystem::path& dir);

/// A silent logger whose lines are kept for assertions.
class CapturedLog {
 public:
  CapturedLog();
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  Logger& logger() { return _log; }
  operator Logger&() { return _log; }  // NOLINT(google-explicit-constructor): reads like a Logger at call sites.
  /// True when a line at exactly `level` contains every fragment.
  bool Has(LogLevel level, std::initializer_list<std::string_view> fragments) const;
  int CountAtLeast(LogLevel level) const;

 private:
  Logger _log;
  engine::testing::LogCapture _capture{_log};
};

/// Runs `sql` on a raw SQLite connection to `path`; with `keepWal` the connection closes without
/// folding its log into the file, leaving a live -wal next to it. Fails the test on error.
void RunSql(const std::filesystem::path& path, const std::string& sql, bool keepWal = false);
/// The first column of every row `sql` returns, as text; an "error: ..." entry when it fails.
std::vector<std::string> QuerySql(const std::filesystem::path& path, const std::string& sql);

}  // namespace engine::store::testing
