#pragma once
/// `ui::Selectable`: a pointer target with an `interactable` flag and a visual state for the
/// renderer (normal, highlighted under a pointer, pressed, disabled).

#include <cstdint>

#include "engine/ui/pointer_target.h"

namespace engine::ui {

enum class SelectionState : std::uint8_t { Normal, Highlighted, Pressed, Disabled };

class Selectable : public PointerTarget {
 public:
  bool interactable = true;

  /// Active, enabled, `interactable` and every enclosing CanvasGroup interactable.
  bool IsInteractable() const override;
  /// A pointer that went down on this widget is still down and over it.
  bool isPressed() const;
  /// A pointer (pressed or hovering) is over this widget.
  bool isHovered() const;
  /// Disabled when not interactable, else Pressed, else Highlighted, else Normal.
  SelectionState state() const;
};

}  // namespace engine::ui
