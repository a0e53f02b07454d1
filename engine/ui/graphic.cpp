/*
 * Enters a graphic into its RectTransform's `_graphic` slot and takes it out.
 */
#include "engine/ui/graphic.h"

namespace engine::ui {

void Graphic::Link(RectTransform& rect) { FillSlot(rect._graphic, this); }
void Graphic::Unlink(RectTransform& rect) { ClearSlot(rect._graphic, this); }

}  // namespace engine::ui
