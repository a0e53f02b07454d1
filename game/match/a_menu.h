#pragma once
/// `AMenu`: base of the four full-screen menus. A menu is shown by activating its object and
/// hidden by deactivating it; what a menu does on its first frame runs the first time it is
/// shown, what it does "every time it is shown" runs in OnEnable.

#include <functional>

#include "game/core/a_game.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {

class AMenu : public KXBehaviour {
 public:
  /// Activates the menu's object.
  virtual void Display();
  /// Deactivates the menu's object.
  virtual void Hide();

 protected:
  /// The interstitial step of every button that leaves a screen: the service root's ads
  /// manager is asked for an interstitial under its pacing rules (`ShowInterstitial(action, -1,
  /// false)`: no delay, no waiting indicator, not forced), and `action` runs exactly once:
  /// inside this call when no advert is due, else when the advert closes. Without an ads manager
  /// no advert can be due: `action` runs at once. MissingObject without a service root.
  void ShowInterstitialThen(std::function<void()> action);
  /// The leaving buttons' action: the interstitial step, then the registry GAME's state
  /// becomes `state` (nothing when the game is gone by then).
  void LeaveTo(AGame::States state);
  /// The result menus' staging: camera "HalfTimeCam" and the referee's trigger "Gesture".
  void StageResult();
};

}  // namespace Korvath
