#pragma once
/// Puts the desktop stand-ins of the phone SDKs into a World: the house-ad network, the social
/// SDK, the rating popup, notifications, haptics (gamepad rumble) and the two attribution
/// services, all journaling to `events.jsonl` in the save directory.

#include <filesystem>
#include <memory>

#include "engine/core/world.h"
#include "game/services/sdk/haptics.h"
#include "game/services/sdk/house_ad_settings.h"

namespace Korvath::ServiceKit::sdk {

struct DesktopSdkOptions {
  HouseAdSettings houseAds;
  /// Full-screen cards close themselves (headless runs: nobody is there to press).
  bool autoCloseCards = false;
  /// Where events.jsonl goes; empty = no journal.
  std::filesystem::path saveDirectory;
  /// Also put the attribution stand-ins into the World's AttributionSdks.
  bool attribution = true;
  /// The gamepad to rumble (the app passes an SdlGamepadRumble); null = haptics do nothing.
  std::unique_ptr<RumbleDevice> rumble;
};

void InstallDesktopSdks(engine::World& world, DesktopSdkOptions options);

}  // namespace Korvath::ServiceKit::sdk
