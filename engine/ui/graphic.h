#pragma once
/// `ui::Graphic`: base of the widgets that draw something (Image, Text). A graphic is what a
/// pointer hits: hit tests consider graphics with `raycastTarget` set.

#include <glm/vec4.hpp>

#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class Graphic : public UiBehaviour {
 public:
  /// Tint, red/green/blue/alpha in 0..1.
  glm::vec4 color{1.0f};
  /// Whether pointers hit this graphic (false: they pass through to what lies below).
  bool raycastTarget = true;

 protected:
  void Link(RectTransform& rect) final;
  void Unlink(RectTransform& rect) final;
};

}  // namespace engine::ui
