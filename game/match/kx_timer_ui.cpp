/*
 * Shows a clock's remaining share of time on each update: 45 s left of 60 s fills 0.75 of the
 * image.
 */
#include "game/match/kx_timer_ui.h"

#include "engine/ui/image.h"
#include "game/core/scene_ref.h"
#include "game/match/kx_timer.h"

namespace Korvath {

void KxTimerUI::Start() { SceneRef(_kxTimer, *this, "_kxTimer").TimerUpdated.Add(this, &KxTimerUI::OnTimerUpdated); }

void KxTimerUI::OnDestroy() {
  KXBehaviour::OnDestroy();
  if (KxTimer* timer = _kxTimer.Get()) timer->TimerUpdated.Remove(this, &KxTimerUI::OnTimerUpdated);
}

void KxTimerUI::OnTimerUpdated(float timer, float duration) {
  // Without the check, a clock with no duration set would divide zero by zero.
  SceneRef(imageToFill, *this, "imageToFill").SetFillAmount(duration > 0.0f ? timer / duration : 0.0f);
}

}  // namespace Korvath
