/*
 * Forwards the card's two buttons to the attached network and mirrors its card events as
 * visibility; a press before Attach finds a null pointer and does nothing.
 */
#include "game/services/house_ad_card_screen.h"

#include "game/services/sdk/house_ad_network.h"

namespace Korvath::ServiceKit {

void HouseAdCardScreen::Awake() {
  SetShown(card, false);
  OnPress(bClose, [this] {
    if (_network) _network->CloseCard();
  });
  OnPress(bAdvert, [this] {
    if (_network) _network->ClickCard();
  });
}

void HouseAdCardScreen::Attach(sdk::HouseAdNetwork& network) {
  _network = &network;
  network.onCardShown.Add(this, [this](const sdk::HouseAdNetwork::Card& shown) {
    // Set on every show, because the line still has the state the previous card left.
    SetShown(rewardLine, shown.kind == sdk::AdKind::Rewarded);
    SetShown(card, true);
  });
  network.onCardClosed.Add(this, [this] { SetShown(card, false); });
}

}  // namespace Korvath::ServiceKit
