#pragma once
/// `MenuHome`: the home screen. Play goes through the interstitial step to the game state
/// Playing; Settings opens the service library's settings panel. While shown, it asks the
/// connectivity service to check the connection after every frame's updates, except while a
/// full-screen advert is visible.

#include "engine/core/ref.h"
#include "game/match/a_menu.h"

namespace engine::ui {
class Button;
}

namespace Korvath {

class MenuHome : public AMenu {
 public:
  // Scene references.
  engine::Ref<engine::ui::Button> bPlay;
  engine::Ref<engine::ui::Button> bSetting;

  /// The play button's action: interstitial step, then GAME state Playing.
  void OnPlay();
  /// The settings button's action: `settingManager.Show()` of the service root.
  void OnSetting();

 protected:
  /// First frame: attaches the two buttons' actions.
  void Start() override;
  /// Unless an interstitial or rewarded advert is visible: `noInternetManager.CheckInternet()`
  /// (nothing when the service root has no connectivity service).
  void LateUpdate() override;
  void OnDestroy() override;
};

}  // namespace Korvath
