#pragma once
/// `FBManager`: starts the social SDK (ServiceSdks::social) and reports the application's
/// activation to it. While the SDK's own screen hides the game, the game is paused through a
/// pause hold (the wanted time scale comes back when the game is shown again).

#include "game/services/base_manager.h"

namespace Korvath::ServiceKit {

class FBManager : public BaseManager {
 public:
  ServiceRole serviceRole() const override { return ServiceRole::FB; }

  /// The social SDK was asked to start.
  bool isEnabled() const { return _isEnable; }

 protected:
  /// Creation step: the scene search; without an application id a configuration warning and
  /// nothing else; otherwise the SDK is started (or told of the activation when it already is).
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnInitialized();
  void OnGameShown(bool shown);

  bool _isEnable = false;
};

}  // namespace Korvath::ServiceKit
