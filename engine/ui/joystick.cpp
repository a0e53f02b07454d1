/*
 * Turns the position of one pointer into stick axes. OnPointerDown stores the pointer's id, drags
 * and releases count only for that id, and Follow and Release write `_input` and move the handle.
 */
#include "engine/ui/joystick.h"

#include <glm/geometric.hpp>

namespace engine::ui {

glm::vec2 Joystick::ScreenPointFor(const glm::vec2& direction) const {
  const RectTransform* rect = rectTransform();
  if (!rect) return glm::vec2(0.0f);
  const Rect r = rect->screenRect();
  const glm::vec2 half = r.size() * 0.5f;
  // Reverses the mapping in Follow: in a 200 × 200 rectangle centred at (150, 500), direction (0,
  // 1) gives (150, 400).
  return r.center() + glm::vec2(direction.x * half.x, -direction.y * half.y);
}

bool Joystick::OnPointerDown(const PointerEvent& event) {
  if (held()) return false;
  _pointerId = event.pointerId;
  Follow(event.position);
  return true;
}

void Joystick::OnPointerDrag(const PointerEvent& event) {
  if (event.pointerId == _pointerId) Follow(event.position);
}

void Joystick::OnPointerUp(const PointerEvent& event, bool /*over*/) {
  if (event.pointerId == _pointerId) Release();
}

void Joystick::OnDisable() { Release(); }

void Joystick::Follow(const glm::vec2& screenPoint) {
  const RectTransform* rect = rectTransform();
  const Rect r = rect ? rect->screenRect() : Rect{};
  const glm::vec2 half = r.size() * 0.5f;
  // Guards the divisions below. A missing RectTransform also ends here, through the empty Rect, so
  // `rect` is not null further down.
  if (!(half.x > 0.0f) || !(half.y > 0.0f)) {
    _input = glm::vec2(0.0f);
    return;
  }
  const glm::vec2 offset = screenPoint - r.center();
  glm::vec2 input(offset.x / half.x, -offset.y / half.y);  // screen y grows downwards
  if (axisOptions == AxisOptions::Horizontal) input.y = 0.0f;
  if (axisOptions == AxisOptions::Vertical) input.x = 0.0f;
  const float length = glm::length(input);
  // Measured after the axis restriction, so movement along a dropped axis cannot leave the dead
  // zone. Lengths between the dead zone and 1 are kept unscaled.
  if (!(length > deadZone)) {
    input = glm::vec2(0.0f);
  } else if (length > 1.0f) {
    input /= length;
  }
  _input = input;
  if (RectTransform* h = handle.Get()) h->anchoredPosition = _input * rect->size() * 0.5f * handleRange;
}

void Joystick::Release() {
  _pointerId = kNoPointer;
  _input = glm::vec2(0.0f);
  if (RectTransform* h = handle.Get()) h->anchoredPosition = glm::vec2(0.0f);
}

}  // namespace engine::ui
