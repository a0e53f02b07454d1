#pragma once
/// Levelled logging, one logger per World. spdlog stays behind this header so that it is
/// not compiled into every file; callers format their text with fmt when they need to.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace spdlog {
class logger;
}

namespace engine {

enum class LogLevel { Trace, Debug, Info, Warn, Error, Off };

/// Parses "trace", "debug", "info", "warn", "error" or "off"; nullopt for anything else.
std::optional<LogLevel> ParseLogLevel(std::string_view text);
std::string_view LogLevelName(LogLevel level);

/// Receives every line at or above the logger's level (used by tests and by file logs).
using LogListener = std::function<void(LogLevel, std::string_view)>;

class Logger {
 public:
  /// A logger named `name` writing to stderr (pass `toStderr = false` for a silent logger).
  explicit Logger(std::string name, bool toStderr = true);
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  void SetLevel(LogLevel level);
  LogLevel level() const;
  bool ShouldLog(LogLevel level) const;

  /// Also writes every line to `path` (appending). Returns false when the file cannot be opened.
  bool AddFile(const std::string& path);
  /// Adds a listener; returns an id for RemoveListener.
  int AddListener(LogListener listener);
  void RemoveListener(int id);

  void Write(LogLevel level, std::string_view message);
  void Trace(std::string_view message) { Write(LogLevel::Trace, message); }
  void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  void Info(std::string_view message) { Write(LogLevel::Info, message); }
  void Warn(std::string_view message) { Write(LogLevel::Warn, message); }
  void Error(std::string_view message) { Write(LogLevel::Error, message); }

  const std::string& name() const { return _name; }

 private:
  struct Listeners;
  std::string _name;
  std::shared_ptr<spdlog::logger> _impl;
  std::shared_ptr<Listeners> _listeners;
};

}  // namespace engine
