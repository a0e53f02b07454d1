#pragma once
/// `ScenarioScene`: the scene a scenario plays in, of one of two kinds:
/// - StandIns: the match fixture with the test stand-ins of the game, the match manager and the
///   player controller, which the characters were first built against;
/// - RealComponents: the game's first scene with the real Game, MatchManager and Player.
/// The scenario tests run every moment in both, so the characters' rules hold with the real
/// match flow around them.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/testing/harness.h"
#include "game/core/enums.h"

namespace Korvath {

class AMatchManager;
class BallScript;
class BaseCharacter;
class TeamManager;
struct PitchScene;

class ScenarioScene {
 public:
  enum class Kind { StandIns, RealComponents };

  static std::unique_ptr<ScenarioScene> Make(Kind kind, std::uint64_t seed);
  virtual ~ScenarioScene() = default;

  virtual engine::testing::Harness& harness() = 0;
  engine::World& world() { return harness().world(); }
  virtual const PitchScene& pitch() const = 0;
  virtual BallScript& ball() const = 0;
  virtual TeamManager& team(TeamSide side) const = 0;
  /// A spawned character (MissingObject when there is none in `role`).
  virtual BaseCharacter& character(TeamSide side, Role role) const = 0;
  virtual AMatchManager& match() const = 0;
  /// The conceding side of every goal counted so far, in order.
  virtual const std::vector<TeamSide>& goals() const = 0;
  /// Both teams on the pitch and the match in `state`, with no kick-off pending. With the real
  /// components that is a human kick-off taken into `state` (Engagement, or Playing through the
  /// kick-off's own rule, or set directly): the Player Center is the human's and holds the ball.
  virtual void SpawnInState(MatchState state) = 0;
};

std::string_view ToString(ScenarioScene::Kind kind);

}  // namespace Korvath
