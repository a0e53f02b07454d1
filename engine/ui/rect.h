#pragma once
/// `ui::Rect`: an axis-aligned rectangle in screen pixels. Screen space has its origin at the
/// top-left corner of the window, x to the right and y downwards (the way windows and touch
/// screens report pointer positions).

#include <glm/vec2.hpp>

namespace engine::ui {

struct Rect {
  glm::vec2 min{0.0f};  ///< top-left corner
  glm::vec2 max{0.0f};  ///< bottom-right corner

  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  /// Edges count as inside.
  bool Contains(const glm::vec2& point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui
