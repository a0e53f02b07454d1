#pragma once
/// `ui::Text`: a line or block of text inside the element's rectangle. Glyphs are drawn by the
/// renderer; here the widget only carries what it needs.

#include <cstdint>
#include <string>

#include "engine/ui/graphic.h"

namespace engine::ui {

/// Where the text sits in its rectangle.
enum class TextAnchor : std::uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text final : public Graphic {
 public:
  std::string text;
  /// Glyph height in canvas units (scaled to pixels with the element's screenScale()).
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace engine::ui
