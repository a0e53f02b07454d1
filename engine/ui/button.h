#pragma once
/// `ui::Button`: raises `onClick` when tapped (a pointer goes down on it and comes up over it)
/// or when Click() is called.

#include "engine/events/event.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Button final : public Selectable {
 public:
  Event<> onClick{"onClick"};

  /// Raises onClick, exactly as a tap would; does nothing unless IsInteractable() (the object
  /// active, the component enabled, `interactable` set and every enclosing CanvasGroup
  /// interactable).
  void Click();

 protected:
  void OnPointerUp(const PointerEvent& event, bool over) override;
};

}  // namespace engine::ui
