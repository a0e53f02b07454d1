#pragma once
/// `MenuLose`: the lose screen. Every time it is shown, the camera cuts to "HalfTimeCam" and
/// the referee gestures; Retry goes through the interstitial step back to Home.

#include "engine/core/ref.h"
#include "game/match/a_menu.h"

namespace engine::ui {
class Button;
}

namespace Korvath {

class MenuLose : public AMenu {
 public:
  engine::Ref<engine::ui::Button> bRetry;

  /// The retry button's action: interstitial step, then GAME state Home.
  void OnRetry();

 protected:
  void OnEnable() override;
  /// First frame: attaches the retry button.
  void Start() override;
  void OnDestroy() override;
};

}  // namespace Korvath
