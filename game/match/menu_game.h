#pragma once
/// `MenuGame`: the in-match menu. It carries the HUD, the casting panel, the spell banner and
/// the half-time screen, and offers a back button that abandons the match (interstitial step,
/// then Home: no level change, no finish call). While casting mode is open the casting panel
/// replaces the HUD.

#include "engine/core/ref.h"
#include "game/match/a_menu.h"

namespace engine::ui {
class Button;
}

namespace Korvath {

class HalfTimeUI;
class PlayerUI;

class MenuGame : public AMenu {
 public:
  // Scene references.
  engine::Ref<engine::ui::Button> bBack;
  /// The in-match HUD.
  engine::Ref<PlayerUI> playerUI;
  /// The casting panel (the hand-sign panel's component; none until the panel exists).
  engine::Ref<KXBehaviour> powerUI;
  /// The spell banner (its component; none until the banner exists).
  engine::Ref<KXBehaviour> uiSpellInfo;
  /// The half-time screen.
  engine::Ref<HalfTimeUI> HalfTimeUi;

  /// The casting panel's object is active exactly while `isCasting`, the HUD's exactly while
  /// not (a missing panel is skipped).
  void OnPowerCasted(bool isCasting);
  /// The back button's action: interstitial step, then GAME state Home.
  void OnBack();

 protected:
  /// First frame: attaches the back button, follows the registry PLAYER's PowerCasted, and
  /// shows the HUD with the casting panel hidden.
  void Start() override;
  void OnDestroy() override;
};

}  // namespace Korvath
