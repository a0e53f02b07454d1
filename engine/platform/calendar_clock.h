#pragma once
/// Calendar time (UTC) of one World: Unix timestamps and dates. Game logic never reads the wall
/// clock directly; it asks this clock, which tests replace with a source of their own so that
/// "tomorrow" and "the day after" can be simulated.

#include <cstdint>
#include <functional>

#include "engine/core/world.h"

namespace engine::platform {

class CalendarClock : public System {
 public:
  /// Milliseconds since 1970-01-01T00:00:00Z.
  using Source = std::function<std::int64_t()>;

  explicit CalendarClock(World& /*world*/) {}

  /// Current time in milliseconds since the Unix epoch (UTC).
  std::int64_t NowUnixMillis() const;
  /// Current day number since 1970-01-01 (UTC), rounding toward the past.
  std::int64_t TodayUnixDays() const;
  /// Replaces the time source; an empty source goes back to the system clock.
  void SetSource(Source source) { _source = std::move(source); }

  /// The system clock in milliseconds since the epoch.
  static std::int64_t SystemNowUnixMillis();

 private:
  Source _source;
};

}  // namespace engine::platform
