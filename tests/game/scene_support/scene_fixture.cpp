/*
 * Builds the first scene in a harness World and plays it through its own menu buttons. The steps
 * nest: KickOff runs Play, which runs Start, so a test calls just the furthest one it needs. A
 * frame is stepped after each of their presses, so the scene has moved on before the caller looks
 * at it. Lookups by path throw with the path in the message, so a renamed object shows up by name
 * in the failure.
 */
#include "tests/game/scene_support/scene_fixture.h"

#include <stdexcept>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/platform/reachability.h"
#include "engine/platform/url_opener.h"
#include "engine/store/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/match/game.h"
#include "game/match/match_manager.h"
#include "game/player/cam.h"
#include "game/services/sdk/desktop_sdks.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"
#include "tests/game/support/role_character.h"

namespace Korvath {

std::filesystem::path SceneFixture::ShippedDataDir() { return SHURIKEN_DATA_DIR; }

SceneFixture::SceneFixture(SceneFixtureOptions options)
    : _options(options), _harness(std::make_unique<engine::testing::Harness>(options.seed, options.frameDelta)) {
  FirstSceneOptions scene;
  scene.dataDirectory = ShippedDataDir();
  scene.saveDirectory = _saveDir.path();
  // Reads the options through `this`, which works because `_options` is initialised before the
  // constructor body runs.
  scene.preparePlatform = [this](engine::World& w) {
    w.Get<engine::platform::Reachability>().Install(std::make_unique<engine::platform::FakeReachability>(true));
    w.Get<engine::platform::UrlOpener>().Install(std::make_unique<engine::platform::RecordingUrlOpener>());
    if (_options.adverts) {
      ServiceKit::sdk::DesktopSdkOptions sdks;
      sdks.houseAds.initDelaySeconds = 0.0f;
      sdks.houseAds.loadDelaySeconds = 0.0f;
      sdks.autoCloseCards = _options.cardsCloseThemselves;
      ServiceKit::sdk::InstallDesktopSdks(w, std::move(sdks));
    }
  };
  _scene = FirstScene::Build(world(), scene);
  // Written after Build and before this fixture steps a frame. Zero leaves the key absent, which
  // is a different start from a stored zero.
  if (_options.storedLevel != 0) world().Get<engine::store::SaveStore>().kv().SetInt("LEVEL1", _options.storedLevel);
}

// Members go in reverse order of declaration: the scene, the harness with its World, and last the
// temporary save folder they use.
SceneFixture::~SceneFixture() = default;

BaseCharacter& SceneFixture::character(TeamSide side, Role role) const { return RoleCharacter(team(side), role); }

void SceneFixture::Start() {
  harness().StepUntil(
      [this] { return game().state() == Game::States::Home && match().matchState() == MatchState::Start; }, 10);
  harness().StepFrames(1);
}

void SceneFixture::Play() {
  Start();
  Press("MenuHome/BPlay");
  harness().StepFrames(1);
}

void SceneFixture::KickOff() {
  Play();
  Press("MenuGame/PlayerUI/BPass");
  harness().StepFrames(1);
}

engine::GameObject& SceneFixture::At(const std::string& path) const {
  // The path starts below the menus canvas, so objects elsewhere in the World are not found here.
  engine::GameObject* found = _scene.shell.canvas->gameObject().FindPath(path);
  if (!found) throw std::runtime_error("no object " + path);
  return *found;
}

void SceneFixture::Press(const std::string& path) const {
  auto* button = At(path).GetComponent<engine::ui::Button>();
  if (!button) throw std::runtime_error("no button at " + path);
  button->Click();
}

std::string SceneFixture::LiveCamera() const {
  const engine::camera::VirtualCamera* live = _scene.cameras.cam->cameraBrain->activeVirtualCamera();
  // With no live camera the name is empty, so a comparison with an expected name fails instead of
  // reading through null.
  return live ? live->name() : std::string();
}

std::string SceneFixture::ErrorText() {
  std::string text;
  for (const std::string& message : world().errors().recent()) text += message + "\n";
  return text;
}

}  // namespace Korvath
