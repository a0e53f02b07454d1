#include "game/services/house_ad_card_screen.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/services/sdk/house_ad_network.h"

namespace Korvath::ServiceKit {

void HouseAdCardScreen::Awake() {
  if (engine::GameObject* c = card.Get()) c->SetActive(false);
  if (auto* b = bClose.Get())
    b->onClick.Add(this, [this] {
      if (_network) _network->CloseCard();
    });
  if (auto* b = bAdvert.Get())
    b->onClick.Add(this, [this] {
      if (_network) _network->ClickCard();
    });
}

void HouseAdCardScreen::Attach(sdk::HouseAdNetwork& network) {
  _network = &network;
  network.onCardShown.Add(this, [this](const sdk::HouseAdNetwork::Card& shown) {
    if (engine::GameObject* line = rewardLine.Get()) line->SetActive(shown.kind == sdk::AdKind::Rewarded);
    if (engine::GameObject* c = card.Get()) c->SetActive(true);
  });
  network.onCardClosed.Add(this, [this] {
    if (engine::GameObject* c = card.Get()) c->SetActive(false);
  });
}

}  // namespace Korvath::ServiceKit
