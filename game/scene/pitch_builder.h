#pragma once
/// `PitchBuilder`: puts the pitch of a match into a World from the pitch and ball records:
/// the ground (a PlaneCollider with the pitch renderer), the walls, the kick-off spot, each
/// side's kick-off pose, the two goals with their frames, "InCage" zones, keeper pivots,
/// target points and keepers, and the ball. Every object sits on its layer of the physics
/// plan (engine/physics/layers.h), which Build applies to the World's physics.
///
/// Frame: y up, x across the pitch, z along it. The Player side defends the goal at
/// z = -length / 2, the Enemy side the goal at z = +length / 2; each goal's forward axis
/// points into the pitch.
///
/// Objects (names are stable; tests and the scene assembly find them by path):
///   <parent>/Pitch                        the root
///     Ground                              PlaneCollider (layer Ground), MeshRenderer "terrain"
///     Walls/{Left,Right,PlayerEnd*,EnemyEnd*}  static boxes (layer Walls), open at each goal mouth
///     KickOffSpot                         the ball's reset pose (`_ballContainerGlobal`)
///     Engagement{Player,Enemy}            each side's kick-off pose (a team manager's `_engagement`)
///     Goal{Player,Enemy}                  Goal (tag "Goal", layer Goals): cage frame boxes and the
///                                         shot-area trigger on the goal's own object
///       Detection                         DetectorBrain + kinematic Rigidbody
///         InCage                          SubDetector "InCage" accepting "Ball" (layer CageZones)
///       PivotGoalKeeperTarget             on the goal line, mouth centre
///         GoalKeeperTarget                keeperArcRadius ahead of the pivot
///       GoalKeeper                        GoalKeeper, kinematic Rigidbody + BoxCollider (layer
///                                         Keepers), Animator, coloured Model (SetPlayerColors)
///   <parent>/Ball                         BallScript, BallEffects, Rigidbody, solid and trigger
///                                         spheres (tag "Ball", layer Ball), TrailRenderer, Model,
///                                         LightingOrb and WindOrb (inactive)
///
/// Everything is built inside one World::BuildScope, so every component's Awake sees the whole
/// scene; the caller may hold a wider scope (the match scene) around it.

#include <array>
#include <filesystem>

#include "game/core/enums.h"

namespace engine {
class GameObject;
class World;
namespace render {
class MeshRenderer;
}
}  // namespace engine

namespace Korvath {

struct BallData;
struct DesignerData;
struct PitchData;
class BallScript;
class Goal;
class GoalKeeper;

/// What PitchBuilder made. Pointers stay valid as long as the objects live.
struct PitchScene {
  engine::GameObject* root = nullptr;
  /// The pitch surface's renderer (the match manager's `terrain`; its material's texture
  /// offset selects the pitch colour).
  engine::render::MeshRenderer* terrain = nullptr;
  engine::GameObject* kickOffSpot = nullptr;
  BallScript* ball = nullptr;
  /// Indexed by side: use goal(), keeper(), engagement().
  std::array<Goal*, 2> goals{};
  std::array<engine::GameObject*, 2> engagements{};

  /// The goal that `teamSide` defends; ArgumentOutOfRange("teamSide") for Default or a value
  /// outside the enumeration.
  Goal& goal(TeamSide teamSide) const;
  GoalKeeper& keeper(TeamSide teamSide) const;
  /// Where and facing which way `teamSide`'s Center kicks off.
  engine::GameObject& engagement(TeamSide teamSide) const;
};

class PitchBuilder {
 public:
  PitchBuilder() = delete;

  /// The whole pitch and the ball under `parent` (null: top level; a match scene passes the
  /// game's root object, where a free ball belongs). The keeper's animator controller is read
  /// from `dataDir` / pitch.goalKeeper.animatorController (DataError when it fails).
  static PitchScene Build(engine::World& world, engine::GameObject* parent, const PitchData& pitch,
                          const BallData& ball, const std::filesystem::path& dataDir);
  static PitchScene Build(engine::World& world, engine::GameObject* parent, const DesignerData& data);

  /// One goal with its zone, pivot, target and keeper, under `parent`, on the goal line of the
  /// goal `teamSide` defends. The "InCage" zone fills the cage from `cageInset` metres behind
  /// the goal line to the back net (Build passes the ball's radius plus its detection radius,
  /// so a ball counts once it is wholly over the line). ArgumentOutOfRange("teamSide") for
  /// Default.
  static Goal& BuildGoal(engine::World& world, engine::GameObject* parent, const PitchData& pitch, TeamSide teamSide,
                         const std::filesystem::path& dataDir, float cageInset = 0.0f);
  /// The ball under `parent`, at `kickOffSpot`'s pose, free; `kickOffSpot` becomes its reset spot.
  static BallScript& BuildBall(engine::World& world, engine::GameObject* parent, const BallData& ball,
                               engine::GameObject& kickOffSpot);
};

}  // namespace Korvath
