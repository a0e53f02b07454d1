#include "game/services/sdk/desktop_sdks.h"

#include <utility>

#include "game/services/sdk/house_ad_network.h"
#include "game/services/sdk/sdk_journal.h"
#include "game/services/sdk/service_sdks.h"

namespace Korvath::ServiceKit::sdk {

void InstallDesktopSdks(engine::World& world, DesktopSdkOptions options) {
  SdkJournal& journal = world.Get<SdkJournal>();
  if (!options.saveDirectory.empty()) journal.Open(options.saveDirectory);
  ServiceSdks& sdks = world.Get<ServiceSdks>();
  sdks.ads = std::make_unique<HouseAdNetwork>(world, std::move(options.houseAds), options.autoCloseCards, &journal);
  sdks.social = std::make_unique<DesktopSocialSdk>(&journal);
  sdks.rating = std::make_unique<DesktopRatingPopup>(&journal);
  sdks.push = std::make_unique<DesktopPushNotifications>(&journal);
  sdks.haptics = std::make_unique<GamepadHaptics>(std::move(options.rumble));
}

}  // namespace Korvath::ServiceKit::sdk
