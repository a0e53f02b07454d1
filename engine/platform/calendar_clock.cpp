/*
 * Takes the time from the installed source, or from the system clock when there is none.
 */
#include "engine/platform/calendar_clock.h"

#include <chrono>

#include "engine/platform/calendar_date.h"

namespace engine::platform {

std::int64_t CalendarClock::NowUnixMillis() const { return _source ? _source() : SystemNowUnixMillis(); }

// Built on NowUnixMillis, so a replaced source moves the day as well.
std::int64_t CalendarClock::TodayUnixDays() const { return UnixDaysFromMillis(NowUnixMillis()); }

std::int64_t CalendarClock::SystemNowUnixMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine::platform
