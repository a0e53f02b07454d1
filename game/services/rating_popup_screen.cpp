#include "game/services/rating_popup_screen.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/services/sdk/rating_popup.h"

namespace Korvath::ServiceKit {

void RatingPopupScreen::Awake() {
  if (engine::GameObject* p = popup.Get()) p->SetActive(false);
  if (auto* b = bRate.Get())
    b->onClick.Add(this, [this] {
      if (_package) _package->Rate();
    });
  if (auto* b = bLater.Get())
    b->onClick.Add(this, [this] {
      if (_package) _package->Later();
    });
}

void RatingPopupScreen::Attach(sdk::DesktopRatingPopup& package) {
  _package = &package;
  package.onShown.Add(this, [this] {
    if (engine::GameObject* p = popup.Get()) p->SetActive(true);
  });
  package.onClosed.Add(this, [this] {
    if (engine::GameObject* p = popup.Get()) p->SetActive(false);
  });
}

}  // namespace Korvath::ServiceKit
