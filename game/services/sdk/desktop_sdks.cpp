#include "game/services/sdk/desktop_sdks.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "game/services/sdk/attribution_sdk.h"
#include "game/services/sdk/desktop_attribution.h"
#include "game/services/sdk/house_ad_network.h"
#include "game/services/sdk/sdk_journal.h"
#include "game/services/sdk/service_sdks.h"

namespace Korvath::ServiceKit::sdk {

void InstallDesktopSdks(engine::World& world, DesktopSdkOptions options) {
  SdkJournal& journal = world.Get<SdkJournal>();
  // A save directory without a journal yet is a first session for the attribution answer.
  std::error_code error;
  const bool firstSession =
      options.saveDirectory.empty() || !std::filesystem::exists(options.saveDirectory / SdkJournal::kFileName, error);
  if (!options.saveDirectory.empty()) journal.Open(options.saveDirectory);
  ServiceSdks& sdks = world.Get<ServiceSdks>();
  sdks.ads = std::make_unique<HouseAdNetwork>(world, std::move(options.houseAds), options.autoCloseCards, &journal);
  sdks.social = std::make_unique<DesktopSocialSdk>(&journal);
  sdks.rating = std::make_unique<DesktopRatingPopup>(&journal);
  sdks.push = std::make_unique<DesktopPushNotifications>(&journal);
  sdks.haptics = std::make_unique<GamepadHaptics>(std::move(options.rumble));
  if (!options.attribution) return;
  AttributionSdks& attribution = world.Get<AttributionSdks>();
  attribution.adjust = std::make_unique<DesktopAdjust>(&journal);
  auto tenjin = std::make_unique<DesktopTenjin>(&journal, firstSession);
  DesktopTenjin* answering = tenjin.get();
  attribution.tenjin = std::move(tenjin);
  // The deep link is answered on a later frame; the slot may have been given another SDK since.
  sdks.AddPump([&attribution, answering](float) {
    if (attribution.tenjin.get() == answering) answering->Pump();
  });
}

}  // namespace Korvath::ServiceKit::sdk
