#pragma once
/// `NoInternetManager`: the full-screen "no connection" overlay, shown exactly while the device
/// reports no network reachability. The home menu checks every frame.

#include "engine/core/ref.h"
#include "game/services/base_manager.h"

namespace engine {
class GameObject;
}

namespace Korvath::ServiceKit {

class NoInternetManager : public BaseManager {
 public:
  /// The overlay (set in the scene).
  engine::Ref<engine::GameObject> canvas;

  ServiceRole serviceRole() const override { return ServiceRole::NoInternet; }

  /// Shows the overlay when the network is not reachable, hides it otherwise.
  void CheckInternet();
  bool overlayShown() const;

 protected:
  /// Creation step: the scene search, then the overlay is hidden.
  void Awake() override;
};

}  // namespace Korvath::ServiceKit
