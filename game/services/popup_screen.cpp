/*
 * Gives popup screens two helpers that accept unset references: one switches a screen object on or
 * off, the other adds a click handler registered under this component.
 */
#include "game/services/popup_screen.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace Korvath::ServiceKit {

void PopupScreen::SetShown(const engine::Ref<engine::GameObject>& screen, bool shown) {
  if (engine::GameObject* s = screen.Get()) s->SetActive(shown);
}

void PopupScreen::OnPress(const engine::Ref<engine::ui::Button>& button, std::function<void()> press) {
  if (engine::ui::Button* b = button.Get()) b->onClick.Add(this, std::move(press));
}

}  // namespace Korvath::ServiceKit
