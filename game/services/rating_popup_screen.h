#pragma once
/// `RatingPopupScreen`: the desktop rating popup. It appears when the rating package shows its
/// popup; "Rate" and "Later" answer it (and close it).

#include "game/services/popup_screen.h"

namespace Korvath::ServiceKit {

namespace sdk {
class DesktopRatingPopup;
}

class RatingPopupScreen : public PopupScreen {
 public:
  engine::Ref<engine::GameObject> popup;
  engine::Ref<engine::ui::Button> bRate;
  engine::Ref<engine::ui::Button> bLater;

  /// Shows the popups of `package` from now on.
  void Attach(sdk::DesktopRatingPopup& package);

 protected:
  void Awake() override;

 private:
  sdk::DesktopRatingPopup* _package = nullptr;
};

}  // namespace Korvath::ServiceKit
