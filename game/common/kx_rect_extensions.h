#pragma once
/// Insets of a user-interface rectangle, given as offsets of its lower-left and upper-right
/// corners from their anchors (reference pixels).

#include <glm/vec2.hpp>

namespace Korvath {

/// Corner offsets of a rectangle from its anchors: `offsetMin` for the lower-left corner,
/// `offsetMax` for the upper-right one (an inset of 10 on the right is offsetMax.x = -10).
struct RectOffsets {
  glm::vec2 offsetMin{0.0f};
  glm::vec2 offsetMax{0.0f};
};

class KxRectExtensions {
 public:
  KxRectExtensions() = delete;

  static void SetLeft(RectOffsets& rect, float left) { rect.offsetMin.x = left; }
  static void SetRight(RectOffsets& rect, float right) { rect.offsetMax.x = -right; }
  static void SetTop(RectOffsets& rect, float top) { rect.offsetMax.y = -top; }
  static void SetBottom(RectOffsets& rect, float bottom) { rect.offsetMin.y = bottom; }
};

}  // namespace Korvath
