/*
 * Wraps one spdlog logger whose sinks are an optional stderr sink, a sink that fans lines out to
 * listeners, and files added later. Write checks the level and passes the line to spdlog, which
 * hands it to each sink. Levels are translated between the engine's enumeration and spdlog's in
 * both directions.
 */
#include "engine/core/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {
spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Trace:
      return spdlog::level::trace;
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warn:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::Off:
      return spdlog::level::off;
  }
  return spdlog::level::info;
}

LogLevel FromSpd(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::trace:
      return LogLevel::Trace;
    case spdlog::level::debug:
      return LogLevel::Debug;
    case spdlog::level::info:
      return LogLevel::Info;
    case spdlog::level::warn:
      return LogLevel::Warn;
    case spdlog::level::err:
    // The engine has no critical level, so it folds into Error.
    case spdlog::level::critical:
      return LogLevel::Error;
    default:
      return LogLevel::Off;
  }
}
}  // namespace

// Delivers log lines to the registered callbacks. The base sink holds `mutex_` while calling
// sink_it_, and `guard` exposes that same mutex so entries cannot change during delivery. The
// mutex is not recursive, so a listener must not log to this logger or add or remove listeners
// from inside its callback.
struct Logger::Listeners : spdlog::sinks::base_sink<std::mutex> {
  std::vector<std::pair<int, LogListener>> entries;
  int nextId = 1;
  std::mutex& guard() { return mutex_; }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // The view points into the message being logged, so a listener that keeps the text must copy
    // it.
    const std::string_view text(msg.payload.data(), msg.payload.size());
    for (auto& [id, listener] : entries) listener(FromSpd(msg.level), text);
  }
  void flush_() override {}
};

std::optional<LogLevel> ParseLogLevel(std::string_view text) {
  for (LogLevel level :
       {LogLevel::Trace, LogLevel::Debug, LogLevel::Info, LogLevel::Warn, LogLevel::Error, LogLevel::Off}) {
    // Matching is exact and case-sensitive: "warn" parses, "Warn" and "warning" do not.
    if (text == LogLevelName(level)) return level;
  }
  return std::nullopt;
}

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Trace:
      return "trace";
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warn:
      return "warn";
    case LogLevel::Error:
      return "error";
    case LogLevel::Off:
      return "off";
  }
  return "info";
}

Logger::Logger(std::string name, bool toStderr) : _name(std::move(name)), _listeners(std::make_shared<Listeners>()) {
  std::vector<spdlog::sink_ptr> sinks;
  if (toStderr) sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  sinks.push_back(_listeners);
  _impl = std::make_shared<spdlog::logger>(_name, sinks.begin(), sinks.end());
  // Applies to the sinks present now; AddFile gives its sink a pattern of its own with a
  // timestamp. Listeners receive the bare message, unaffected by either.
  _impl->set_pattern("[%n] [%l] %v");
  _impl->set_level(spdlog::level::info);
  // Lines below warn may stay buffered until a later flush.
  _impl->flush_on(spdlog::level::warn);
}

Logger::~Logger() = default;

void Logger::SetLevel(LogLevel level) { _impl->set_level(ToSpd(level)); }
LogLevel Logger::level() const { return FromSpd(_impl->level()); }
// Off is the highest value in spdlog's order, so its threshold test alone would let a line of that
// level through.
bool Logger::ShouldLog(LogLevel level) const { return level != LogLevel::Off && _impl->should_log(ToSpd(level)); }

bool Logger::AddFile(const std::string& path) {
  try {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path);
    sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%n] [%l] %v");
    _impl->sinks().push_back(std::move(sink));
    return true;
  } catch (const spdlog::spdlog_ex&) {
    return false;
  }
}

int Logger::AddListener(LogListener listener) {
  std::lock_guard lock(_listeners->guard());
  // Ids count up from 1 and are not reused after removal, so a stale id matches nothing in
  // RemoveListener.
  const int id = _listeners->nextId++;
  _listeners->entries.emplace_back(id, std::move(listener));
  return id;
}

void Logger::RemoveListener(int id) {
  std::lock_guard lock(_listeners->guard());
  std::erase_if(_listeners->entries, [id](const auto& entry) { return entry.first == id; });
}

void Logger::Write(LogLevel level, std::string_view message) {
  if (!ShouldLog(level)) return;
  _impl->log(ToSpd(level), spdlog::string_view_t(message.data(), message.size()));
}

}  // namespace engine
