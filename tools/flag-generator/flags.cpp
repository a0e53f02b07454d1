/*
 * Draws each flag from a function that maps a position on the field to a colour, with no image
 * files involved. DrawAll pairs language codes with these functions, and Paint samples one of them
 * once per pixel, row by row, into packed RGB bytes. The functions keep no state, so repeated
 * calls give identical bytes.
 */
#include "tools/flag-generator/flags.h"

#include <array>
#include <cmath>
#include <functional>

namespace shuriken::flags {
namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{206, 17, 38};
constexpr Rgb kGold{255, 206, 0};
constexpr Rgb kNavy{1, 33, 105};
constexpr Rgb kFrenchBlue{0, 35, 149};
constexpr Rgb kRussianBlue{0, 57, 166};
constexpr Rgb kSpanishRed{170, 21, 27};
constexpr Rgb kSpanishYellow{241, 191, 0};
constexpr Rgb kGreen{4, 106, 56};

using Painter = std::function<Rgb(float u, float v)>;  // u, v in [0, 1): across and down

std::vector<std::uint8_t> Paint(const Painter& paint) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(kWidth * kHeight * 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The half-pixel offset samples pixel centres, so u runs from 0.5/60 to 59.5/60 and never
      // lands on 0 or 1.
      const Rgb c = paint((static_cast<float>(x) + 0.5f) / kWidth, (static_cast<float>(y) + 0.5f) / kHeight);
      rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
  }
  return rgb;
}

// With 40 rows the thirds cannot be equal: rows 0 to 12 are black, 13 to 26 red and 27 to 39 gold.
Rgb Germany(float, float v) { return v < 1.0f / 3 ? kBlack : v < 2.0f / 3 ? kRed : kGold; }
Rgb France(float u, float) { return u < 1.0f / 3 ? kFrenchBlue : u < 2.0f / 3 ? kWhite : kRed; }
Rgb Russia(float, float v) { return v < 1.0f / 3 ? kWhite : v < 2.0f / 3 ? kRussianBlue : kRed; }
Rgb Spain(float, float v) { return v < 0.25f || v >= 0.75f ? kSpanishRed : kSpanishYellow; }

Rgb Portugal(float u, float v) {
  // Green and red fields split at two fifths, with a gold ring around a red and white shield.
  const float dx = (u - 0.4f) * kWidth;
  // Offsets are scaled to pixels so the rings come out round on a 60 by 40 field; the centre is at
  // (24, 20).
  const float dy = (v - 0.5f) * kHeight;
  const float r = std::sqrt(dx * dx + dy * dy);
  if (r < 3.0f) return kWhite;
  if (r < 6.0f) return kRed;
  if (r < 9.0f) return kGold;
  return u < 0.4f ? kGreen : kRed;
}

Rgb UnitedKingdom(float u, float v) {
  const float x = (u - 0.5f) * kWidth;
  const float y = (v - 0.5f) * kHeight;
  // Tests run from the top layer down, so the upright cross covers the diagonals. Its red arms
  // reach 4 pixels from the centre lines and the white edge 6.67.
  if (std::fabs(y) < kHeight / 10.0f || std::fabs(x) < kHeight / 10.0f) return kRed;
  if (std::fabs(y) < kHeight / 6.0f || std::fabs(x) < kHeight / 6.0f) return kWhite;
  // Distance to the two diagonals of the field.
  const float w = kWidth, h = kHeight;
  const float norm = std::sqrt(w * w + h * h);
  const float d1 = std::fabs(h * x - w * y) / norm;
  const float d2 = std::fabs(h * x + w * y) / norm;
  // The nearer diagonal decides. At x = 20.5, y = 10.5, d1 is |820 - 630| / 72.11 = 2.63, between
  // 1.33 and 4, so the pixel is white.
  const float d = std::min(d1, d2);
  if (d < kHeight / 30.0f) return kRed;
  if (d < kHeight / 10.0f) return kWhite;
  return kNavy;
}

}  // namespace

std::vector<Flag> DrawAll() {
  const std::array<std::pair<const char*, Painter>, 6> painters{{
      {"DE", Germany},
      {"EN", UnitedKingdom},
      {"ES", Spain},
      {"FR", France},
      {"PT", Portugal},
      {"RU", Russia},
  }};
  std::vector<Flag> flags;
  for (const auto& [code, paint] : painters) flags.push_back({code, Paint(paint)});
  return flags;
}

}  // namespace shuriken::flags
