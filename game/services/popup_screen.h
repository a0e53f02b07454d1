#pragma once
/// `PopupScreen`: base of the screens that stand for a platform package's own popup (the
/// house-ad card, the rating popup). The screen is hidden at start, shown and hidden as the
/// package says, and its buttons answer the package.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

namespace Korvath::ServiceKit {

class PopupScreen : public engine::Component {
 protected:
  /// Shows or hides `screen` (nothing when it is not set or gone).
  static void SetShown(const engine::Ref<engine::GameObject>& screen, bool shown);
  /// `press` runs on every click of `button` (nothing when the button is not set).
  void OnPress(const engine::Ref<engine::ui::Button>& button, std::function<void()> press);
};

}  // namespace Korvath::ServiceKit
