/*
 * Turns integers into text, as English ordinals or with grouped digits.
 */
#include "game/common/kx_integer_extensions.h"

#include <cstdlib>
#include <string_view>

namespace Korvath {

std::string KxIntegerExtensions::ToStringWithSuffix(int num) {
  std::string text = std::to_string(num);
  const std::string_view view = text;
  // Checked before the last digit, or 112 would become "112nd".
  if (view.ends_with("11") || view.ends_with("12") || view.ends_with("13")) return text + "th";
  switch (view.back()) {
    case '1':
      return text + "st";
    case '2':
      return text + "nd";
    case '3':
      return text + "rd";
    default:
      return text + "th";
  }
}

std::string KxIntegerExtensions::ToDisplay(int num) {
  // Widened so that the absolute value of the smallest int does not overflow.
  const long long value = num;
  const std::string digits = std::to_string(std::llabs(value));
  std::string text;
  text.reserve(digits.size() + digits.size() / 3 + 1);
  if (value < 0) text.push_back('-');
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: in 1234567 at i = 1 (six
    // left) and i = 4 (three left).
    if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(',');
    text.push_back(digits[i]);
  }
  return text;
}

}  // namespace Korvath
