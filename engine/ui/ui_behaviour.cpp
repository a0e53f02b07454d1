/*
 * Ties a UI component's lifetime to a slot on its object's RectTransform, filled on Awake and
 * cleared on destroy.
 */
#include "engine/ui/ui_behaviour.h"

#include <fmt/format.h>

#include "engine/core/error.h"
#include "engine/core/game_object.h"

namespace engine::ui {

void UiBehaviour::Awake() {
  RectTransform* rect = gameObject().GetComponent<RectTransform>();
  if (!rect) rect = &gameObject().AddComponent<RectTransform>();
  _rect = rect;
  Link(*rect);
  // Reached only if Link did not throw, so a rejected component skips Unlink in OnDestroy.
  _linked = true;
}

void UiBehaviour::OnDestroy() {
  if (!_linked) return;
  if (RectTransform* rect = _rect.Get()) Unlink(*rect);
  _linked = false;
}

void UiBehaviour::ThrowSlotTaken(const Component& holder) const {
  throw GameError(
      fmt::format("{} on {}: the object already has {}; this one is ignored", typeName(), name(), holder.typeName()));
}

}  // namespace engine::ui
