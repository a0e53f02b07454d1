#pragma once
/// `ShellFixture`: the game shell on top of the match fixture (real pitch, ball, teams,
/// cameras and effects, with the stand-ins of the match manager and the player controller):
/// the service library with every manager on the desktop SDK stand-ins (a house-ad network
/// that loads at once and cards the test closes, a reachability the test switches), the
/// progress store on a temporary save directory, a resources manager that knows the shipped
/// arena maps, a referee with its gesture animation, and the game's root object with its
/// menus, HUD and half-time screen from the shipped layout.
///
///   ShellFixture f;
///   f.Start();                        // first frames: the game enters Home
///   f.Press("MenuHome/BPlay");        // no advert is due on the first request: Playing

#include <memory>
#include <string>

#include "engine/testing/temp_dir.h"
#include "game/scene/shell_builder.h"
#include "tests/game/support/match_fixture.h"

namespace engine {
class Animator;
namespace platform {
class FakeReachability;
}
namespace ui {
class Button;
}
}  // namespace engine

namespace Korvath {

class DataManager;
class Game;
class ResourcesManager;
namespace ServiceKit {
class AdsManager;
class KXManager;
namespace sdk {
class HouseAdNetwork;
}
}  // namespace ServiceKit

/// The match fixture's options for the shell: the human plays, no kick-off loop.
inline MatchFixtureOptions HumanMatchOptions() {
  MatchFixtureOptions options;
  options.humanPlays = true;
  options.kickOffLoop = false;
  return options;
}

struct ShellFixtureOptions {
  MatchFixtureOptions match = HumanMatchOptions();
  /// Unscaled seconds between interstitials (0: one is due at every request after the first).
  float interstitialInterval = 0.0f;
  /// The stored level before the game starts (0: none stored).
  int storedLevel = 0;

  ShellFixtureOptions& Interval(float seconds) {
    interstitialInterval = seconds;
    return *this;
  }
  ShellFixtureOptions& Level(int level) {
    storedLevel = level;
    return *this;
  }
};

class ShellFixture {
 public:
  explicit ShellFixture(ShellFixtureOptions options = {});
  ~ShellFixture();
  ShellFixture(const ShellFixture&) = delete;
  ShellFixture& operator=(const ShellFixture&) = delete;

  MatchFixture& match() { return *_match; }
  engine::testing::Harness& harness() { return _match->harness(); }
  engine::World& world() { return _match->world(); }
  const ShellScene& shell() const { return _shell; }
  Game& game() const { return *_shell.game; }
  DataManager& store() const { return *_store; }
  ResourcesManager& maps() const { return *_maps; }
  engine::Animator& referee() const { return *_referee; }
  ServiceKit::KXManager& services() const;
  ServiceKit::AdsManager& ads() const;
  ServiceKit::sdk::HouseAdNetwork& network() const;
  engine::platform::FakeReachability& reachability() const { return *_reachability; }
  const std::filesystem::path& saveDir() const { return _saveDir.path(); }

  /// Runs frames until the game has entered Home (its first frame) and the home menu has started.
  void Start();
  /// The object at `path` below the menus canvas ("MenuGame/PlayerUI/BPass").
  engine::GameObject& At(const std::string& path) const;
  engine::ui::Button& ButtonAt(const std::string& path) const;
  /// Button::Click() on the button at `path` (a press as the autopilot makes it).
  void Press(const std::string& path) const;
  /// The name of the camera the brain makes live (as of now).
  std::string LiveCamera() const;

 private:
  engine::testing::TempDir _saveDir;
  std::unique_ptr<MatchFixture> _match;
  ShellScene _shell;
  DataManager* _store = nullptr;
  ResourcesManager* _maps = nullptr;
  engine::Animator* _referee = nullptr;
  engine::platform::FakeReachability* _reachability = nullptr;
};

}  // namespace Korvath
