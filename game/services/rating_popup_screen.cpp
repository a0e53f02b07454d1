/*
 * Ties the popup's visibility and buttons to a rating package. The buttons only forward the
 * answer; hiding follows from the package's onClosed.
 */
#include "game/services/rating_popup_screen.h"

#include "game/services/sdk/rating_popup.h"

namespace Korvath::ServiceKit {

void RatingPopupScreen::Awake() {
  SetShown(popup, false);
  OnPress(bRate, [this] {
    // Read at click time, so a click before Attach does nothing.
    if (_package) _package->Rate();
  });
  OnPress(bLater, [this] {
    if (_package) _package->Later();
  });
}

void RatingPopupScreen::Attach(sdk::DesktopRatingPopup& package) {
  // A plain pointer without ownership: the package must outlive any click on the buttons.
  _package = &package;
  package.onShown.Add(this, [this] { SetShown(popup, true); });
  package.onClosed.Add(this, [this] { SetShown(popup, false); });
}

}  // namespace Korvath::ServiceKit
