/*
 * Enters a target into its RectTransform's `_target` slot and decides whether it accepts input.
 */
#include "engine/ui/pointer_target.h"

#include "engine/ui/canvas_group.h"

namespace engine::ui {

bool PointerTarget::IsInteractable() const {
  if (!isActiveAndEnabled()) return false;
  const RectTransform* rect = rectTransform();
  // Without a RectTransform there is no group state to look up, so the answer is false.
  return rect && InheritedGroupState(*rect).interactable;
}

void PointerTarget::Link(RectTransform& rect) { FillSlot(rect._target, this); }
void PointerTarget::Unlink(RectTransform& rect) { ClearSlot(rect._target, this); }

}  // namespace engine::ui
