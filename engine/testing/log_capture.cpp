/*
 * Copies each line a Logger hands its listener into a list that tests can search.
 */
#include "engine/testing/log_capture.h"

namespace engine::testing {

LogCapture::LogCapture(Logger& log) : _log(log) {
  _listener = _log.AddListener([this](LogLevel level, std::string_view text) {
    _lines.push_back({level, std::string(text)});
  });
}

// The listener captures `this`, so it must go before the lines do, and the Logger must outlive
// this object.
LogCapture::~LogCapture() { _log.RemoveListener(_listener); }

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
  for (const Line& line : _lines) {
    if (line.level >= level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

int LogCapture::Count(std::string_view fragment) const {
  int n = 0;
  for (const Line& line : _lines) n += line.text.find(fragment) != std::string::npos ? 1 : 0;
  return n;
}

}  // namespace engine::testing
