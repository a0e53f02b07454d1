/*
 * Stages the half-time screen as a chain of delayed steps and restarts play from its button.
 * HalfTime sets the title and calls Display, which switches the camera at once and schedules the
 * referee's gesture and the two pop-ins. PlayBack, subscribed in Start, leads back into the match.
 */
#include "game/player/half_time_ui.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/a_game.h"
#include "game/core/a_match_manager.h"
#include "game/core/scene_ref.h"
#include "game/player/cam.h"
#include "game/services/ads_manager.h"
#include "game/services/kx_manager.h"

namespace Korvath {

void HalfTimeUI::Start() { SceneRef(playBackButton, *this, "playBackButton").onClick.Add(this, &HalfTimeUI::PlayBack); }

void HalfTimeUI::OnDestroy() {
  KXBehaviour::OnDestroy();
  if (engine::ui::Button* button = playBackButton.Get()) button->onClick.Remove(this, &HalfTimeUI::PlayBack);
}

void HalfTimeUI::HalfTime() {
  engine::ui::Text& title = SceneRef(displayText, *this, "displayText");
  title.text = "Half Time";
  title.color = blueColor;
  Display();
}

void HalfTimeUI::Display() {
  cam()->ChangeCam("HalfTimeCam");
  InvokeCallback(kGestureDelay, [this] {
    AGame& root = *game<AGame>();
    AMatchManager& match = SceneRef(root.matchManager, root, "matchManager");
    SceneRef(match.refereeAnim, match, "refereeAnim").SetTrigger("Gesture");
  });
  // Delays add up from the call to Display: the gesture comes at 0.5, the title at 0.5 + 1.0 = 1.5
  // and the play-on group at 0.5 + 1.0 + 1.5 = 3.0 seconds.
  InvokeCallback(kGestureDelay + kTitleDelay, [this] { PopIn(SceneRef(canvasGroup, *this, "canvasGroup")); });
  InvokeCallback(kGestureDelay + kTitleDelay + kNextDelay,
                 [this] { PopIn(SceneRef(nextCanvasGroup, *this, "nextCanvasGroup")); });
}

void HalfTimeUI::PopIn(engine::ui::CanvasGroup& group) {
  // Opacity and scale are reset first so that the tweens start from zero on a repeated showing
  // too. OutBack makes the scale overshoot 1 briefly before it settles.
  group.SetAlpha(0.0f);
  engine::Transform& scale = group.transform();
  scale.SetLocalScale(glm::vec3(0.0f));
  engine::ui::DoFade(group, 1.0f, kPopSeconds);
  engine::tween::DoScale(scale, 1.0f, kPopSeconds).SetEase(engine::tween::Ease::OutBack);
}

void HalfTimeUI::PlayBack() {
  // The empty callback means nothing here waits for the ad; the kick-off is prepared right after
  // the call.
  if (ServiceKit::AdsManager* ads = kxManager()->adsManager()) ads->ShowInterstitial([] {}, -1.0f, false);
  AGame& root = *game<AGame>();
  SceneRef(root.matchManager, root, "matchManager").PrepareMatchEngagement(TeamSide::Enemy);
}

}  // namespace Korvath
