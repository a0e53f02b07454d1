/*
 * Converts between UTC day numbers and dates with integer arithmetic alone. ParseIsoDate validates
 * its text before calling UnixDaysFromCivil, which checks nothing; FormatIsoDate calls the
 * inverse, CivilFromDays, and then checks the year. Both conversions count years from March, which
 * puts the leap day at the end of a year.
 */
#include "engine/platform/calendar_date.h"

#include <fmt/format.h>

#include "engine/core/error.h"

namespace engine::platform {
namespace {

struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

// Howard Hinnant's days-from-civil algorithm and its inverse (public domain).
Civil CivilFromDays(std::int64_t z) {
  // Moves day 0 to 1 March of year 0. Unix day 0 then gives era 4, doe 135080, yoe 369, doy 306
  // and mp 10, which is 1970-01-01.
  z += 719468;
  // Integer division truncates toward zero, so a negative value is shifted first to round down.
  // This keeps doe within 0..146096.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2 ? 1 : 0), m, d};
}

bool IsLeap(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

unsigned DaysInMonth(std::int64_t year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

std::optional<unsigned> Digits(std::string_view text) {
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

}  // namespace

std::int64_t UnixDaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // January and February belong to the year before: 1970-01-01 counts as day 306 of 1969.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yoe = static_cast<unsigned>(year - era * 400);
  const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::int64_t UnixDaysFromMillis(std::int64_t unixMillis) {
  constexpr std::int64_t kMillisPerDay = 86'400'000;
  std::int64_t days = unixMillis / kMillisPerDay;
  // -1 ms divides to day 0 with remainder -1, so it becomes day -1, 1969-12-31.
  if (unixMillis % kMillisPerDay < 0) --days;
  return days;
}

std::string FormatIsoDate(std::int64_t unixDays) {
  const Civil c = CivilFromDays(unixDays);
  if (c.year < 0 || c.year > 9999)
    throw ArgumentOutOfRange("unixDays", fmt::format("date outside years 0000..9999 (day {})", unixDays));
  return fmt::format("{:04}-{:02}-{:02}", c.year, c.month, c.day);
}

std::optional<std::int64_t> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = Digits(text.substr(0, 4));
  const auto month = Digits(text.substr(5, 2));
  const auto day = Digits(text.substr(8, 2));
  // The month range is checked before DaysInMonth uses the month as an array index.
  if (!year || !month || !day || *month < 1 || *month > 12) return std::nullopt;
  if (*day < 1 || *day > DaysInMonth(*year, *month)) return std::nullopt;
  return UnixDaysFromCivil(*year, *month, *day);
}

}  // namespace engine::platform
