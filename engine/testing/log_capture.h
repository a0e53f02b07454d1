#pragma once
/// Collects the lines a Logger writes, for assertions in tests.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace engine::testing {

class LogCapture {
 public:
  explicit LogCapture(Logger& log);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return _lines; }
  /// True when some line at `level` or above contains `fragment`.
  bool Contains(std::string_view fragment, LogLevel level = LogLevel::Trace) const;
  int Count(std::string_view fragment) const;
  void Clear() { _lines.clear(); }

 private:
  Logger& _log;
  int _listener;
  std::vector<Line> _lines;
};

}  // namespace engine::testing
