/*
 * Stages the result scene and confetti on every enable, while Start attaches the next button just
 * once, so repeated wins add no second listener.
 */
#include "game/match/menu_win.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/core/a_match_manager.h"
#include "game/core/scene_ref.h"
#include "game/match/game.h"
#include "game/match/resources_manager.h"

namespace Korvath {

void MenuWin::OnEnable() {
  StageResult();
  // The position is read once and the confetti gets no parent, so it does not follow the referee.
  const glm::vec3 at = game()->matchManager->refereeAnim->transform().position();
  resourcesManager()->PlayFx("Confetti", at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr, kConfettiSeconds, 1.0f);
}

void MenuWin::Start() { SceneRef(bNext, *this, "bNext").onClick.Add(this, &MenuWin::OnNext); }

void MenuWin::OnDestroy() {
  AMenu::OnDestroy();
  if (engine::ui::Button* next = bNext.Get()) next->onClick.Remove(this, &MenuWin::OnNext);
}

void MenuWin::OnNext() { LeaveTo(Game::States::Home); }

}  // namespace Korvath
