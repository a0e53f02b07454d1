#pragma once
/// The casting panel (`PowerUI`) and its three hand-sign buttons (`HandButton`). The in-match
/// menu shows the panel while casting mode is open. Each button enters its sign once per
/// opening: a tap calls PLAYER's HandAbility(HandID) and greys the button out until the panel
/// is shown again, so a combination in a match is an ordering of the panel's three signs.
///
/// Pressing (people and the autopilot alike): `button->Click()` on a HandButton's Button, which
/// does nothing while the panel is hidden or the button greyed out.

#include "engine/core/ref.h"
#include "game/core/kx_behaviour.h"

namespace engine::ui {
class Button;
}

namespace Korvath {

class HandButton : public KXBehaviour {
 public:
  /// Scene data: the tappable button and the sign number it enters.
  engine::Ref<engine::ui::Button> button;
  int HandID = 0;

  /// The tap: HandAbility(HandID) on PLAYER (MissingObject when PLAYER is no Player), then the
  /// button is no longer interactable.
  void HandClicked();

 protected:
  /// Each showing of the panel makes the button usable again.
  void OnEnable() override;
  /// Listens to the button's tap.
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Button> _listened;
};

/// The panel itself: it has no behaviour; the menu shows and hides its object.
class PowerUI : public KXBehaviour {
 public:
  engine::Ref<HandButton> handButtonA;
  engine::Ref<HandButton> handButtonB;
  engine::Ref<HandButton> handButtonC;
};

}  // namespace Korvath
