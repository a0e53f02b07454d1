#pragma once
/// Text forms of float values.

#include <string>

namespace Korvath {

class KxFloatExtensions {
 public:
  KxFloatExtensions() = delete;

  /// "MM:SS" of the whole seconds of `that` (truncated toward zero): minutes = seconds / 60 and
  /// seconds mod 60, each written with at least two digits ("{0:00}:{1:00}"): 125.7 → "02:05",
  /// 6000 → "100:00". Negative parts keep their sign ("-01:-05"); values beyond the 32-bit range
  /// saturate and NaN counts as 0.
  static std::string ToStringTime(float that);
};

}  // namespace Korvath
