#pragma once
/// `HouseAdCardScreen`: the full-screen card of the desktop house-ad network. It appears when
/// the network shows an advert and goes when the card closes; its close button closes the card
/// (a rewarded card pays only after its full length), a press on the advert counts as a click.

#include "game/services/popup_screen.h"

namespace Korvath::ServiceKit {

namespace sdk {
class HouseAdNetwork;
}

class HouseAdCardScreen : public PopupScreen {
 public:
  /// The card's canvas (hidden while no card shows).
  engine::Ref<engine::GameObject> card;
  engine::Ref<engine::ui::Button> bClose;
  engine::Ref<engine::ui::Button> bAdvert;
  /// The "watch to the end" line, shown for rewarded cards only.
  engine::Ref<engine::GameObject> rewardLine;

  /// Shows the cards of `network` from now on (which must outlive this screen's listening).
  void Attach(sdk::HouseAdNetwork& network);

 protected:
  void Awake() override;

 private:
  sdk::HouseAdNetwork* _network = nullptr;
};

}  // namespace Korvath::ServiceKit
