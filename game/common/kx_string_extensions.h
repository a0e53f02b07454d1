#pragma once
/// Text helpers.

#include <string>
#include <string_view>

namespace Korvath {

class KxStringExtensions {
 public:
  KxStringExtensions() = delete;

  /// Inserts a blank between an ASCII lower-case letter and a following ASCII capital
  /// ("SpeedBoost" → "Speed Boost", "iPhoneX" → "i Phone X"); other text is kept as it is.
  static std::string AddSpacesToSentence(std::string_view text);
};

}  // namespace Korvath
