/*
 * Formats seconds as minutes and seconds, limiting the value to the int range before splitting it.
 */
#include "game/common/kx_float_extensions.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace Korvath {

namespace {

int TruncateToInt(float value) {
  if (std::isnan(value)) return 0;
  // Compared as double, since float cannot hold the largest int exactly and casting an
  // out-of-range value to int is undefined.
  constexpr double kMax = std::numeric_limits<int>::max();
  constexpr double kMin = std::numeric_limits<int>::min();
  const double truncated = std::trunc(static_cast<double>(value));
  if (truncated >= kMax) return std::numeric_limits<int>::max();
  if (truncated <= kMin) return std::numeric_limits<int>::min();
  return static_cast<int>(truncated);
}

/// At least two digits, the sign in front of them ("05", "-05", "123").
std::string TwoDigits(int value) {
  // Widened before negating, because the smallest int has no positive counterpart.
  if (value < 0) return fmt::format("-{:02}", -static_cast<long long>(value));
  return fmt::format("{:02}", value);
}

}  // namespace

std::string KxFloatExtensions::ToStringTime(float that) {
  const int total = TruncateToInt(that);
  return TwoDigits(total / 60) + ":" + TwoDigits(total % 60);
}

}  // namespace Korvath
