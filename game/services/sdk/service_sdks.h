#pragma once
/// The phone SDKs of one World, behind the interfaces the service managers call: ad mediation,
/// the social SDK, the rating popup, notifications and haptics (the attribution services have
/// their own slot, AttributionSdks). A slot left empty means the platform has no such SDK; the
/// managers then do without it. Install implementations before the service root is built
/// (InstallDesktopSdks for the desktop stand-ins; tests install recorders).
///
/// In each frame's input phase every installed SDK is pumped with the frame's unscaled seconds,
/// which is when their callbacks reach the game.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "game/services/sdk/ad_mediation.h"
#include "game/services/sdk/haptics.h"
#include "game/services/sdk/push_notifications.h"
#include "game/services/sdk/rating_popup.h"
#include "game/services/sdk/social_sdk.h"

namespace Korvath::ServiceKit::sdk {

class ServiceSdks : public engine::System {
 public:
  explicit ServiceSdks(engine::World& world) : _world(world) {}

  std::unique_ptr<AdMediationSdk> ads;
  std::unique_ptr<SocialSdk> social;
  std::unique_ptr<RatingPopupSdk> rating;
  std::unique_ptr<PushNotificationSdk> push;
  std::unique_ptr<HapticsSdk> haptics;

  /// Something else to pump each frame (stand-ins of SDKs whose interface has no pump).
  void AddPump(std::function<void(float)> pump) { _extraPumps.push_back(std::move(pump)); }

  void OnPhase(engine::FramePhase phase) override;

 private:
  engine::World& _world;
  std::vector<std::function<void(float)>> _extraPumps;
};

}  // namespace Korvath::ServiceKit::sdk
