#pragma once
/// `PitchData`: the pitch of a match as designer data (data/pitch.json, docs/data.md "Pitch"):
/// a flat ground on the x–z plane, low walls around it, the two goals at the ends of the long
/// axis (z) with their keepers, the kick-off spot and each side's kick-off pose.
///
/// Frame: y up, the pitch centred on the origin, x across (width), z along (length). The
/// Player side defends the goal at z = -length / 2 (its goal mouth faces +z), the Enemy side
/// the goal at z = +length / 2. Metres and seconds throughout.

#include <array>
#include <string>

#include <glm/vec3.hpp>

#include "engine/render/material.h"
#include "game/core/enums.h"
#include "game/core/model_data.h"

namespace engine {
class DataCache;
class DataNode;
namespace render {
class MaterialLibrary;
}
}  // namespace engine

namespace Korvath {

struct SurfaceData {
  /// Coulomb friction, >= 0, and restitution in [0, 1].
  float friction = 0.6f;
  float bounciness = 0.0f;
};

struct GoalData {
  /// Inner width of the goal mouth (x) and height of the crossbar, > 0.
  float mouthWidth = 7.0f;
  float height = 2.4f;
  /// How far the cage reaches behind the goal line, > 0.
  float depth = 2.0f;
  /// Thickness of the posts, crossbar and net walls, > 0.
  float frameThickness = 0.15f;
  SurfaceData frame;
  /// Distance from the goal pivot (on the goal line, mouth centre) to the keeper's target
  /// point: the keeper slides on an arc of this radius. > 0, less than mouthWidth / 2.
  float keeperArcRadius = 1.6f;
  /// A trigger box tagged "Goal" in front of the goal mouth (x width, y height, z depth from the
  /// goal line): a character's "InRange" zone overlapping it sees the goal and may shoot.
  glm::vec3 shotArea{20.0f, 4.0f, 12.0f};
};

struct GoalKeeperData {
  ModelData model;
  /// Box body (x, y, z full extents), standing on its base. Metres, > 0.
  glm::vec3 size{1.0f, 1.9f, 0.6f};
  /// `_speed`: sliding speed toward the target, metres per second, > 0.
  float speed = 7.0f;
  /// `_checkDistance`: the keeper stops closer than this to its target, metres, >= 0.
  float checkDistance = 0.1f;
  /// Animator controller file relative to the data folder (triggers "Right", "Left", bool "IsMoving").
  std::string animatorController;
};

struct KickOffPose {
  glm::vec3 position{0.0f};
  /// Facing, degrees about +y (0 looks along +z).
  float yaw = 0.0f;
};

/// Scene data of one side's team manager.
struct TeamSideData {
  /// `_engagement`: where and facing which way the side's Center takes the kick-off.
  KickOffPose engagement;
  /// `_powerChargeMax`: the charge that fills the power bar, > 0.
  float powerChargeMax = 10.0f;
};

struct PitchData {
  /// Full extents of the playing surface: x across, z along. > 0, length > width.
  float width = 36.0f;
  float length = 60.0f;
  /// The pitch's material (library name in data); its texture offset selects the pitch colour.
  engine::render::MaterialPtr groundMaterial;
  std::string groundMesh = "Pitch";
  SurfaceData ground;
  /// Walls around the pitch (with an opening at each goal mouth); height 0 means no walls.
  float wallHeight = 2.0f;
  float wallThickness = 1.0f;
  SurfaceData walls;
  /// `_ballContainerGlobal`: where the ball is placed on reset.
  glm::vec3 kickOffSpot{0.0f, 0.35f, 0.0f};
  GoalData goal;
  GoalKeeperData goalKeeper;
  /// Indexed by TeamSide::Player - 1 and TeamSide::Enemy - 1; use Side().
  std::array<TeamSideData, 2> sides{};

  /// ArgumentOutOfRange("teamSide") for Default or a value outside the enumeration.
  const TeamSideData& Side(TeamSide teamSide) const;
  /// Centre of the goal line of the goal that `teamSide` defends (y = 0).
  glm::vec3 GoalLineCentre(TeamSide teamSide) const;
  /// Unit vector from that goal into the pitch (+z for Player, -z for Enemy).
  glm::vec3 GoalFacing(TeamSide teamSide) const;

  /// Reads data/pitch.json; materials must be in `materials`, and the keeper's animator
  /// controller must be a file of `data` (not checked without it). Throws DataError naming file
  /// and JSON path.
  static PitchData FromData(const engine::DataNode& node, const engine::render::MaterialLibrary& materials,
                            const engine::DataCache* data = nullptr);
};

}  // namespace Korvath
