/*
 * Stages the result scene on every enable, but attaches the retry button once in Start, so showing
 * the screen again adds no second listener.
 */
#include "game/match/menu_lose.h"

#include "engine/ui/button.h"
#include "game/core/scene_ref.h"
#include "game/match/game.h"

namespace Korvath {

void MenuLose::OnEnable() { StageResult(); }

void MenuLose::Start() { SceneRef(bRetry, *this, "bRetry").onClick.Add(this, &MenuLose::OnRetry); }

void MenuLose::OnDestroy() {
  AMenu::OnDestroy();
  if (engine::ui::Button* retry = bRetry.Get()) retry->onClick.Remove(this, &MenuLose::OnRetry);
}

void MenuLose::OnRetry() { LeaveTo(Game::States::Home); }

}  // namespace Korvath
