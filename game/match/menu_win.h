#pragma once
/// `MenuWin`: the win screen. Every time it is shown, the camera cuts to "HalfTimeCam", the
/// referee gestures and confetti plays at the referee for 10 s; Next goes through the
/// interstitial step back to Home (where the next level's map is set up).

#include "engine/core/ref.h"
#include "game/match/a_menu.h"

namespace engine::ui {
class Button;
}

namespace Korvath {

class MenuWin : public AMenu {
 public:
  /// Seconds the confetti lives.
  static constexpr float kConfettiSeconds = 10.0f;

  engine::Ref<engine::ui::Button> bNext;

  /// The next button's action: interstitial step, then GAME state Home.
  void OnNext();

 protected:
  void OnEnable() override;
  /// First frame: attaches the next button.
  void Start() override;
  void OnDestroy() override;
};

}  // namespace Korvath
