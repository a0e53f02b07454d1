#include "engine/ui/graphic.h"

namespace engine::ui {

void Graphic::Link(RectTransform& rect) {
  if (rect._graphic && rect._graphic != this) ThrowSlotTaken(*rect._graphic);
  rect._graphic = this;
}

void Graphic::Unlink(RectTransform& rect) {
  if (rect._graphic == this) rect._graphic = nullptr;
}

}  // namespace engine::ui
