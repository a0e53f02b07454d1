#pragma once
/// `RateManager`: the rating popup (ServiceSdks::rating). The interstitial pacing asks it
/// whether a rating popup is on screen.

#include "game/services/base_manager.h"

namespace Korvath::ServiceKit {

class RateManager : public BaseManager {
 public:
  ServiceRole serviceRole() const override { return ServiceRole::Rate; }

  /// A rating popup is on screen (false without a rating package).
  bool IsShow() const;
  /// Asks the package to show its popup (always when `force`, else by its own rules).
  void Show(bool force);
  /// With RateBoxShow on and a completed level: Show(false).
  void OnGameFinished(bool levelComplete);

 protected:
  /// First frame: with RateBoxShow on, hands the package the game's store identifiers.
  void Start() override;
};

}  // namespace Korvath::ServiceKit
