#include "screens_fixture.h"

#include <memory>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/resources/world_resources.h"
#include "engine/ui/button.h"
#include "game/services/ads_manager.h"
#include "game/services/fb_manager.h"
#include "game/services/gdpr_manager.h"
#include "game/services/i18n_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/no_internet_manager.h"
#include "game/services/rate_manager.h"
#include "game/services/sdk/desktop_sdks.h"
#include "game/services/sdk/house_ad_network.h"
#include "game/services/sdk/service_sdks.h"
#include "game/services/service_screens.h"
#include "game/services/setting_manager.h"
#include "game/services/sound_manager.h"
#include "game/services/vibration_manager.h"

namespace Korvath::ServiceKit::testing {

ScreensFixture::ScreensFixture() {
  houseAds.initDelaySeconds = 0.0f;
  houseAds.loadDelaySeconds = 0.0f;
  resourcesRoot = std::filesystem::path(SHURIKEN_DATA_DIR) / "resources";
  config.AndroidInterstitial = "house-interstitial";
  config.AndroidRewarded = "house-rewarded";
  config.AndroidBanner = "house-banner";
  config.SoundEffect = true;
  config.SoundMusic = true;
  config.Vibration = true;
  config.Name = "Shuriken Cup";
  // Build() uses this hook to hang the screen managers below the root; a test that replaces it
  // loses them.
  addManagers = [](engine::GameObject& root) { AddServiceManagers(root); };
}

KXManager& ScreensFixture::BuildAll() {
  engine::World& w = world();
  w.Get<engine::WorldResources>().SetRoot(resourcesRoot);
  // Install() hands back the installed fake, and the fixture keeps only a pointer to it. The world
  // owns the object, so the pointer is null before BuildAll() and must not outlive the world.
  reachability =
      &w.Get<engine::platform::Reachability>().Install(std::make_unique<engine::platform::FakeReachability>());
  opener = &w.Get<engine::platform::UrlOpener>().Install(std::make_unique<engine::platform::RecordingUrlOpener>());
  sdk::DesktopSdkOptions options;
  // The settings are copied, so changing houseAds after this point does not affect the ad network
  // already installed.
  options.houseAds = houseAds;
  options.saveDirectory = saveDir.path();
  options.attribution = desktopAttribution;
  sdk::InstallDesktopSdks(w, std::move(options));
  if (beforeBuild) beforeBuild();
  return Build();
}

engine::GameObject& ScreensFixture::ObjectAt(const std::string& path) {
  engine::GameObject* found = root().gameObject().FindPath(path);
  // Throwing with the path makes a mistyped name fail the test with a clear message instead of a
  // null dereference.
  if (!found) throw std::runtime_error("no object " + path);
  return *found;
}

engine::ui::Button& ScreensFixture::ButtonAt(const std::string& path) {
  auto* button = ObjectAt(path).GetComponent<engine::ui::Button>();
  if (!button) throw std::runtime_error("no button at " + path);
  return *button;
}

AdsManager& ScreensFixture::ads() { return *root().adsManager(); }
GdprManager& ScreensFixture::gdpr() { return *root().gdprManager(); }
SettingManager& ScreensFixture::settings() { return *root().settingManager(); }
SoundManager& ScreensFixture::sound() { return *root().soundManager(); }
VibrationManager& ScreensFixture::vibration() { return *root().vibrationManager(); }
I18nManager& ScreensFixture::i18n() { return *root().i18nManager(); }
NoInternetManager& ScreensFixture::offline() { return *root().noInternetManager(); }
RateManager& ScreensFixture::rate() { return *root().rateManager(); }
FBManager& ScreensFixture::fb() { return *root().fbManager(); }
sdk::HouseAdNetwork& ScreensFixture::network() {
  // The cast throws std::bad_cast if beforeBuild installed a different kind of ad network.
  return dynamic_cast<sdk::HouseAdNetwork&>(*world().Get<sdk::ServiceSdks>().ads);
}
sdk::DesktopRatingPopup& ScreensFixture::ratingPopup() {
  return dynamic_cast<sdk::DesktopRatingPopup&>(*world().Get<sdk::ServiceSdks>().rating);
}

}  // namespace Korvath::ServiceKit::testing
