/*
 * Builds a playable game shell over a MatchFixture and gives tests short ways to drive it. The
 * constructor works in two stages: a prepareWorld callback sets up platform fakes, services and
 * the store before any match object is built, then, once the match scene exists, the maps, referee
 * and shell layout are added and wired to its ball and match manager. Start steps frames towards
 * Home, and lookups and presses use paths below the menus canvas. The stored pointers refer to
 * objects in the match fixture's world and must not outlive it.
 */
#include "tests/game/shell_support/shell_fixture.h"

#include <stdexcept>

#include "engine/animation/animator.h"
#include "engine/animation/controller_library.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/platform/reachability.h"
#include "engine/platform/url_opener.h"
#include "engine/resources/resources.h"
#include "engine/resources/world_resources.h"
#include "engine/store/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/match/ball_script.h"
#include "game/match/data_manager.h"
#include "game/match/game.h"
#include "game/match/kx_score.h"
#include "game/match/kx_timer.h"
#include "game/match/resources_manager.h"
#include "game/player/cam.h"
#include "game/scene/shell_layout.h"
#include "game/services/ads_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/sdk/desktop_sdks.h"
#include "game/services/sdk/house_ad_network.h"
#include "game/services/sdk/service_sdks.h"
#include "game/services/service_root.h"
#include "game/services/service_screens.h"
#include "tests/game/support/match_stand_in.h"

namespace Korvath {

ShellFixture::ShellFixture(ShellFixtureOptions options) {
  const std::filesystem::path dataDir = MatchFixture::ShippedDataDir();
  MatchFixtureOptions matchOptions = options.match;
  // The callback runs inside the MatchFixture constructor, while _match is still null, so it has
  // to use its parameter w and not world(). It captures dataDir and options by reference; both end
  // with this constructor, so it must not be called later.
  matchOptions.prepareWorld = [&](engine::World& w) {
    w.Get<engine::WorldResources>().SetRoot(dataDir / "resources");
    ServiceKit::PrepareServicePlatform(w, _saveDir.path());
    _reachability =
        &w.Get<engine::platform::Reachability>().Install(std::make_unique<engine::platform::FakeReachability>());
    w.Get<engine::platform::UrlOpener>().Install(std::make_unique<engine::platform::RecordingUrlOpener>());
    ServiceKit::sdk::DesktopSdkOptions sdks;
    sdks.houseAds.initDelaySeconds = 0.0f;
    sdks.houseAds.loadDelaySeconds = 0.0f;
    ServiceKit::sdk::InstallDesktopSdks(w, std::move(sdks));
    // Written before DataManager is added below, so the level is already stored when that
    // component is created. Level 0 writes no key at all, which differs from storing a zero.
    if (options.storedLevel != 0) w.Get<engine::store::SaveStore>().kv().SetInt("LEVEL1", options.storedLevel);
    ServiceKit::KXConfig config;
    config.Name = "Shuriken Cup";
    config.AndroidInterstitial = "house-interstitial";
    config.InterstitialInterval = options.interstitialInterval;
    ServiceKit::BuildServiceRoot(w, config, [](engine::GameObject& root) { ServiceKit::AddServiceManagers(root); });
    _store = &w.CreateObject("DataManager").AddComponent<DataManager>();
  };
  _match = std::make_unique<MatchFixture>(std::move(matchOptions));
  engine::World& w = world();

  engine::World::BuildScope scope(w);
  const ResourcesManager& shipped = _match->resources();
  // Counts through the world's resources, so it depends on the root that the callback has already
  // set.
  const int mapCount = MapSettings::CountMapResources(w.Get<engine::WorldResources>().resources());
  // A second ResourcesManager beside the match fixture's own. It takes its effects, team colours
  // and neutral kit from that one, so it can be built only after the MatchFixture constructor has
  // returned.
  _maps = &w.CreateObject("Maps").AddComponentWith<ResourcesManager>([&](ResourcesManager& r) {
    r.SetResources(engine::Resources(dataDir / "resources"));
    r.numberMaps = mapCount;
    r.teamCatalog = _match->data().teams;
    r.FXDictionary = shipped.FXDictionary;
    r.TeamColorDictionary = shipped.TeamColorDictionary;
    r.neutralKit = shipped.neutralKit;
  });

  engine::GameObject& referee = w.CreateObject("Referee");
  referee.transform().SetPosition({6.0f, 0.0f, 0.0f});
  _referee = &referee.AddComponent<engine::Animator>(
      w.Get<engine::AnimatorControllerLibrary>().Load(dataDir / "animation" / "referee.json"));
  _match->match().refereeAnim = _referee;

  _shell = ShellBuilder::Build(w, ShellLayout::Load(dataDir));
  _shell.game->ball = _match->pitch().ball;
  _shell.game->matchManager = &_match->match();
  engine::GameObject& numbers = w.CreateObject("MatchNumbers");
  _shell.ConnectScoreAndClock(numbers.AddComponent<MatchScore>(), numbers.AddComponent<MatchTimer>());
}

// Members are destroyed in reverse order of declaration, so the match fixture and its world go
// before the temporary save directory.
ShellFixture::~ShellFixture() = default;

ServiceKit::KXManager& ShellFixture::services() const { return *ServiceKit::KXManager::instance(_match->world()); }

ServiceKit::AdsManager& ShellFixture::ads() const { return *services().adsManager(); }

// The cast to a reference throws std::bad_cast if the installed ad network is of another type.
ServiceKit::sdk::HouseAdNetwork& ShellFixture::network() const {
  return dynamic_cast<ServiceKit::sdk::HouseAdNetwork&>(*_match->world().Get<ServiceKit::sdk::ServiceSdks>().ads);
}

void ShellFixture::Start() {
  // Ten frames is a cap: stepping stops as soon as the state is Home.
  harness().StepUntil([this] { return game().state() == Game::States::Home; }, 10);
  harness().StepFrames(1);
}

engine::GameObject& ShellFixture::At(const std::string& path) const {
  engine::GameObject* found = _shell.canvas->gameObject().FindPath(path);
  if (!found) throw std::runtime_error("no object " + path);
  return *found;
}

// A missing object and an object without a button throw different messages, both with the path.
engine::ui::Button& ShellFixture::ButtonAt(const std::string& path) const {
  auto* button = At(path).GetComponent<engine::ui::Button>();
  if (!button) throw std::runtime_error("no button at " + path);
  return *button;
}

void ShellFixture::Press(const std::string& path) const { ButtonAt(path).Click(); }

// Gives an empty string when the brain has no live camera.
std::string ShellFixture::LiveCamera() const {
  const Cam& cam = *_match->cameras().cam;
  const engine::camera::VirtualCamera* live = cam.cameraBrain->activeVirtualCamera();
  return live ? live->name() : std::string();
}

}  // namespace Korvath
