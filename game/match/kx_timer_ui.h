#pragma once
/// `KxTimerUI`: shows a KxTimer as an image fill: time left / duration, so the image empties
/// as the clock runs down.

#include "engine/core/ref.h"
#include "game/core/kx_behaviour.h"

namespace engine::ui {
class Image;
}

namespace Korvath {

class KxTimer;

class KxTimerUI : public KXBehaviour {
 public:
  // Scene references.
  engine::Ref<KxTimer> _kxTimer;
  engine::Ref<engine::ui::Image> imageToFill;

  /// Fill = timer / duration (a zero duration shows an empty clock).
  void OnTimerUpdated(float timer, float duration);

 protected:
  /// First frame: follows the timer's TimerUpdated.
  void Start() override;
  void OnDestroy() override;
};

}  // namespace Korvath
