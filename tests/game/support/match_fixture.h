#pragma once
/// `MatchFixture`: a headless match scene built from the shipped designer data with the test
/// stand-ins of the game, the match manager and the player controller: the real pitch, ball,
/// goals and keepers (PitchBuilder), the two team managers with their spot markers and
/// kick-off points, the cameras (CameraRig with Cam), the slow-motion manager and the resources
/// manager (kit colours, effects). The scenario tests and bench_match_step share it, so the
/// match issue can re-run them with the real components.
///
///   MatchFixture f({.seed = 7});
///   f.StartMatch();                 // spawn both teams, Player kick-off
///   f.harness().StepSeconds(10);

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/testing/harness.h"
#include "game/core/designer_data.h"
#include "game/core/enums.h"
#include "game/player/camera_rig.h"
#include "game/scene/pitch_builder.h"

namespace Korvath {

class BaseCharacter;
class BallScript;
class LevelStandIn;
class MatchStandIn;
class PlayerStandIn;
class ResourcesManager;
class SlowMotionManager;
class TeamManager;

struct MatchFixtureOptions {
  std::uint64_t seed = 1;
  /// Team records (data/teams/<name>.json) of each side.
  std::string playerTeam = "Academy";
  std::string enemyTeam = "ShadowClan";
  /// False: both sides under computer control (the player stand-in controls nobody).
  bool humanPlays = false;
  /// Kick-off after each goal.
  bool kickOffLoop = true;
  /// Scaled seconds of Playing before the match ends; 0: no clock.
  float matchDuration = 0.0f;
  /// Frames of this many unscaled seconds.
  float frameDelta = 1.0f / 60.0f;
  /// The data folder; empty: the shipped one.
  std::filesystem::path dataDir;
  /// Called with the fresh World before anything is built (a benchmark installs its systems).
  std::function<void(engine::World&)> prepareWorld;
};

class MatchFixture {
 public:
  /// The shipped data folder.
  static std::filesystem::path ShippedDataDir();

  explicit MatchFixture(MatchFixtureOptions options = {});
  ~MatchFixture();
  MatchFixture(const MatchFixture&) = delete;
  MatchFixture& operator=(const MatchFixture&) = delete;

  engine::testing::Harness& harness() { return *_harness; }
  engine::World& world() { return _harness->world(); }
  const MatchFixtureOptions& options() const { return _options; }
  const DesignerData& data() const { return _data; }
  const PitchScene& pitch() const { return _pitch; }
  CameraRig& cameras() { return _cameras; }

  LevelStandIn& game() const { return *_game; }
  MatchStandIn& match() const { return *_match; }
  PlayerStandIn& player() const { return *_player; }
  BallScript& ball() const { return *_pitch.ball; }
  TeamManager& team(TeamSide side) const;
  ResourcesManager& resources() const { return *_resources; }
  SlowMotionManager& slowMotion() const { return *_slowMotion; }
  /// A spawned character (MissingObject before SpawnTeams).
  BaseCharacter& character(TeamSide side, Role role) const;

  /// Spawns both teams (Player first), runs one frame so that everything has started, and
  /// leaves the match in Start.
  void SpawnTeams();
  /// SpawnTeams, then the Player side's kick-off (Engagement; under computer control Playing
  /// and the first pass follow 3 s later).
  void StartMatch();
  /// Runs frames until the match state is Playing (at most `maxSeconds`); false when it never is.
  bool RunUntilPlaying(float maxSeconds = 10.0f);

 private:
  MatchFixtureOptions _options;
  std::unique_ptr<engine::testing::Harness> _harness;
  DesignerData _data;
  PitchScene _pitch;
  CameraRig _cameras;
  LevelStandIn* _game = nullptr;
  MatchStandIn* _match = nullptr;
  PlayerStandIn* _player = nullptr;
  ResourcesManager* _resources = nullptr;
  SlowMotionManager* _slowMotion = nullptr;
  TeamManager* _teams[2] = {nullptr, nullptr};
};

}  // namespace Korvath
