#pragma once
// The service core plus every manager of service_screens.h with its screens, on the desktop
// SDK stand-ins (a quick house-ad network: starts and loads at once, cards closed by the test),
// the shipped language tables and sounds, a reachability the test toggles and an opener that
// records the addresses it is asked to open.

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/reachability.h"
#include "engine/platform/url_opener.h"
#include "game/services/sdk/house_ad_settings.h"
#include "service_fixture.h"

namespace engine::ui {
class Button;
}

namespace Korvath::ServiceKit {
class AdsManager;
class GdprManager;
class SettingManager;
class SoundManager;
class VibrationManager;
class I18nManager;
class NoInternetManager;
class RateManager;
class FBManager;
namespace sdk {
class HouseAdNetwork;
class DesktopRatingPopup;
}  // namespace sdk
}  // namespace Korvath::ServiceKit

namespace Korvath::ServiceKit::testing {

class ScreensFixture : public ServiceFixture {
 protected:
  ScreensFixture();

  /// Installs the SDK stand-ins (with `houseAds`) and builds the root with every manager.
  KXManager& BuildAll();

  /// One frame of the harness (1/60 s).
  void Frame(int count = 1) { harness().StepFrames(count); }
  /// The button at `path` below the root object (e.g. "SettingManager/Content/BClose").
  engine::ui::Button& ButtonAt(const std::string& path);
  /// The object at `path` below the root object.
  engine::GameObject& ObjectAt(const std::string& path);

  AdsManager& ads();
  GdprManager& gdpr();
  SettingManager& settings();
  SoundManager& sound();
  VibrationManager& vibration();
  I18nManager& i18n();
  NoInternetManager& offline();
  RateManager& rate();
  FBManager& fb();
  sdk::HouseAdNetwork& network();
  sdk::DesktopRatingPopup& ratingPopup();

  /// Runs in BuildAll after the SDK stand-ins are installed, before the root is built (to
  /// replace one of them).
  std::function<void()> beforeBuild;
  /// The desktop attribution stand-ins instead of the recorders of ServiceFixture.
  bool desktopAttribution = false;
  /// House-ad settings of the next BuildAll.
  sdk::HouseAdSettings houseAds;
  /// Where the World's resources are read (the shipped data unless a test changes it).
  std::filesystem::path resourcesRoot;
  engine::platform::FakeReachability* reachability = nullptr;
  engine::platform::RecordingUrlOpener* opener = nullptr;
};

}  // namespace Korvath::ServiceKit::testing
