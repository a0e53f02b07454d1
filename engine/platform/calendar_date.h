#pragma once
/// Whole calendar days in UTC and their one fixed text form, ISO 8601 "yyyy-MM-dd"
/// (locale-independent, so a stored date reads back the same after a region change).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::platform {

/// Days since 1970-01-01 of the proleptic Gregorian date `year`-`month`-`day` (no validation).
std::int64_t UnixDaysFromCivil(std::int64_t year, unsigned month, unsigned day);
/// Day number of a Unix time in milliseconds, rounding toward the past (also before 1970).
std::int64_t UnixDaysFromMillis(std::int64_t unixMillis);
/// "yyyy-MM-dd" of a day number; years outside 0000..9999 are not supported (throws ArgumentOutOfRange).
std::string FormatIsoDate(std::int64_t unixDays);
/// The day number of exactly "yyyy-MM-dd" (four, two and two digits, a real calendar date);
/// nullopt for any other text.
std::optional<std::int64_t> ParseIsoDate(std::string_view text);

}  // namespace engine::platform
