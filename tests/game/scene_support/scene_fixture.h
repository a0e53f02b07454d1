#pragma once
/// `SceneFixture`: the game's first scene (FirstScene) built from the shipped data in a test
/// World, on a temporary save directory, with a reachability that reads online and (unless asked
/// for) no advertising SDK, so every interstitial step continues at once inside the press.
///
///   SceneFixture f;
///   f.Start();                       // first frames: Home, the match set up
///   f.Play();                        // the Play button: Playing, the human's kick-off
///   f.harness().StepSeconds(2);

#include <cstdint>
#include <memory>
#include <string>

#include "engine/testing/harness.h"
#include "engine/testing/temp_dir.h"
#include "game/core/enums.h"
#include "game/scene/first_scene.h"

namespace engine::ui {
class Button;
}

namespace Korvath {

class BaseCharacter;

struct SceneFixtureOptions {
  std::uint64_t seed = 1;
  float frameDelta = 1.0f / 60.0f;
  /// The stored level before the first frame (0: none stored).
  int storedLevel = 0;
  /// Install the desktop house-ad network (loads at once, cards close themselves after 3 s
  /// unless `cardsCloseThemselves` is false).
  bool adverts = false;
  bool cardsCloseThemselves = true;
};

class SceneFixture {
 public:
  /// The shipped data folder.
  static std::filesystem::path ShippedDataDir();

  explicit SceneFixture(SceneFixtureOptions options = {});
  ~SceneFixture();
  SceneFixture(const SceneFixture&) = delete;
  SceneFixture& operator=(const SceneFixture&) = delete;

  engine::testing::Harness& harness() { return *_harness; }
  engine::World& world() { return _harness->world(); }
  FirstScene& scene() { return _scene; }
  const FirstScene& scene() const { return _scene; }
  const std::filesystem::path& saveDir() const { return _saveDir.path(); }

  Game& game() const { return _scene.game(); }
  MatchManager& match() const { return *_scene.match; }
  Player& player() const { return *_scene.player; }
  BallScript& ball() const { return _scene.ball(); }
  TeamManager& team(TeamSide side) const { return _scene.team(side); }
  /// A spawned character (MissingObject when the team has none in `role`).
  BaseCharacter& character(TeamSide side, Role role) const;

  /// Runs frames until the game is at Home and the match is set up (Start), then one more.
  void Start();
  /// Start, then the Play button (no advert: Playing at once), then one frame.
  void Play();
  /// Play, then the human's kick-off pass: the match is Playing.
  void KickOff();
  /// The object at `path` below the menus canvas ("MenuGame/PlayerUI/BPass").
  engine::GameObject& At(const std::string& path) const;
  /// Button::Click() on the button at `path`.
  void Press(const std::string& path) const;
  /// The name of the camera the brain makes live now.
  std::string LiveCamera() const;
  /// Errors the World counted so far (callbacks that threw), and their last messages.
  std::uint64_t errorCount() { return world().errors().count(); }
  std::string ErrorText();

 private:
  SceneFixtureOptions _options;
  engine::testing::TempDir _saveDir;
  std::unique_ptr<engine::testing::Harness> _harness;
  FirstScene _scene;
};

}  // namespace Korvath
