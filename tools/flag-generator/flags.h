#pragma once
/// The language flags of the settings panel's language button, drawn from simple shapes
/// (stripes, crosses, discs) as small RGB images.

#include <cstdint>
#include <string>
#include <vector>

namespace shuriken::flags {

inline constexpr int kWidth = 60;
inline constexpr int kHeight = 40;

struct Flag {
  std::string code;               ///< language code, also the file name ("EN" -> EN.png)
  std::vector<std::uint8_t> rgb;  ///< kWidth * kHeight * 3 bytes, rows top to bottom
};

/// Every flag, in language-code order.
std::vector<Flag> DrawAll();

}  // namespace shuriken::flags
