/*
 * Derives a widget's selection state on demand from its own interactability and the World's
 * EventSystem, storing no press or hover flags here.
 */
#include "engine/ui/selectable.h"

#include "engine/core/world.h"
#include "engine/ui/event_system.h"

namespace engine::ui {

bool Selectable::IsInteractable() const { return interactable && PointerTarget::IsInteractable(); }

bool Selectable::isPressed() const {
  const EventSystem* events = world().TryGet<EventSystem>();
  // Without an EventSystem nothing counts as pressed.
  return events && events->IsPressed(*this);
}

bool Selectable::isHovered() const {
  const EventSystem* events = world().TryGet<EventSystem>();
  return events && events->IsHovered(*this);
}

SelectionState Selectable::state() const {
  // The order sets the priority: a pointer pressing the widget is also over it, so Pressed must be
  // tested before Highlighted.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPressed()) return SelectionState::Pressed;
  if (isHovered()) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

}  // namespace engine::ui
