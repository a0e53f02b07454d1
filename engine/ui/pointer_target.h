#pragma once
/// `ui::PointerTarget`: base of the widgets that take pointer input (Button, Toggle, Joystick).
/// The EventSystem sends a target the presses that land on it: a pointer goes down on one of
/// its graphics (or a graphic of a child without a target of its own), drags, and comes up.

#include <glm/vec2.hpp>

#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

/// One pointer (mouse button or finger) as a target sees it. Positions in screen pixels.
struct PointerEvent {
  int pointerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 pressPosition{0.0f};  ///< where the pointer went down
};

class PointerTarget : public UiBehaviour {
 public:
  /// Whether the widget accepts input now: its object is active, the component enabled, and
  /// every enclosing CanvasGroup interactable. Derived widgets add their own conditions.
  virtual bool IsInteractable() const;

 protected:
  friend class EventSystem;

  /// A pointer went down on this target. Return false to refuse it (the pointer then presses
  /// nothing until it is released).
  virtual bool OnPointerDown(const PointerEvent& /*event*/) { return true; }
  /// The pointer that pressed this target moved (anywhere on screen).
  virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
  /// The pointer that pressed this target was released; `over` tells whether it was released
  /// over this target.
  virtual void OnPointerUp(const PointerEvent& /*event*/, bool /*over*/) {}

  void Link(RectTransform& rect) final;
  void Unlink(RectTransform& rect) final;
};

}  // namespace engine::ui
