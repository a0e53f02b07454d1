#pragma once
/// Levelled logging, one logger per World. spdlog stays behind this header so that it is
/// not compiled into every file. The formatting forms (`Debug("x = {}", x)`) format only when
/// the line passes the level check, so a disabled debug line costs one level test.

#include <fmt/core.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

  /// Formats `format` with `args` (fmt syntax) and writes it, only when `level` is enabled.
  template <class... T>
  void Log(LogLevel level, fmt::format_string<T...> format, T&&... args) {
    if (!ShouldLog(level)) return;
    Write(level, fmt::vformat(format, fmt::make_format_args(args...)));
  }
  template <class... T>
  void Trace(fmt::format_string<T...> format, T&&... args) {
    Log(LogLevel::Trace, format, std::forward<T>(args)...);
  }
  template <class... T>
  void Debug(fmt::format_string<T...> format, T&&... args) {
    Log(LogLevel::Debug, format, std::forward<T>(args)...);
  }
  template <class... T>
  void Info(fmt::format_string<T...> format, T&&... args) {
    Log(LogLevel::Info, format, std::forward<T>(args)...);
  }
  template <class... T>
  void Warn(fmt::format_string<T...> format, T&&... args) {
    Log(LogLevel::Warn, format, std::forward<T>(args)...);
  }
  template <class... T>
  void Error(fmt::format_string<T...> format, T&&... args) {
    Log(LogLevel::Error, format, std::forward<T>(args)...);
  }

  const std::string& name() const { return _name; }

 private:
  struct Listeners;
  std::string _name;
  std::shared_ptr<spdlog::logger> _impl;
  std::shared_ptr<Listeners> _listeners;
};

}  // namespace engine
