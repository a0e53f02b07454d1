#include "game/common/kx_string_extensions.h"

namespace Korvath {

namespace {
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
}  // namespace

std::string KxStringExtensions::AddSpacesToSentence(std::string_view text) {
  // A capital can never start a lower-then-capital pair, so one left-to-right pass gives the
  // same result as replacing every non-overlapping match.
  std::string spaced;
  spaced.reserve(text.size() + text.size() / 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    spaced.push_back(text[i]);
    if (i + 1 < text.size() && IsLower(text[i]) && IsUpper(text[i + 1])) spaced.push_back(' ');
  }
  return spaced;
}

}  // namespace Korvath
