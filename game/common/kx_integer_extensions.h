#pragma once
/// Text forms of integers.

#include <string>

namespace Korvath {

class KxIntegerExtensions {
 public:
  KxIntegerExtensions() = delete;

  /// The number and its English ordinal suffix: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 112th.
  static std::string ToStringWithSuffix(int num);
  /// The number with en-US thousands separators ("N0"): 1234567 → "1,234,567", -1000 → "-1,000".
  static std::string ToDisplay(int num);
};

}  // namespace Korvath
