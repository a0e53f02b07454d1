/*
 * A release over the button goes through Click() and its interactability check.
 */
#include "engine/ui/button.h"

namespace engine::ui {

void Button::Click() {
  if (!IsInteractable()) return;
  onClick.Raise();
}

void Button::OnPointerUp(const PointerEvent& /*event*/, bool over) {
  if (over) Click();
}

}  // namespace engine::ui
