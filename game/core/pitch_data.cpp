/*
 * Reads the pitch document into one record and answers where each side's goal stands and which way
 * it faces. The pitch's width and length are read first, because later parts are checked against
 * them: the goal mouth against the width, each engagement position against half the length. Goal
 * line positions are not stored but worked out from the length, which runs along z. Unknown keys
 * and bad values are refused at the node that holds them.
 */
#include "game/core/pitch_data.h"

#include <fmt/format.h>

#include "engine/core/error.h"
#include "engine/render/material_library.h"
#include "engine/resources/data_cache.h"
#include "engine/resources/data_node.h"
#include "engine/resources/data_vectors.h"
#include "game/core/data_checks.h"

namespace Korvath {

namespace {

// `surface` arrives holding the defaults, and an absent key keeps them, so callers pass in the
// field they are about to overwrite. Unknown keys are left to the callers, since the ground and
// the walls have further keys of their own.
SurfaceData ReadSurface(const engine::DataNode& node, SurfaceData surface) {
  surface.friction = data::NonNegative(node, "friction", surface.friction);
  surface.bounciness = data::Unit(node, "bounciness", surface.bounciness);
  return surface;
}

GoalData ReadGoal(const engine::DataNode& node) {
  node.RejectUnknown({"mouthWidth", "height", "depth", "frameThickness", "frame", "keeperArcRadius", "shotArea"});
  GoalData goal;
  goal.mouthWidth = data::Positive(node, "mouthWidth");
  goal.height = data::Positive(node, "height");
  goal.depth = data::Positive(node, "depth");
  goal.frameThickness = data::Positive(node, "frameThickness", goal.frameThickness);
  if (auto frame = node.Find("frame")) {
    frame->RejectUnknown({"friction", "bounciness"});
    goal.frame = ReadSurface(*frame, goal.frame);
  }
  goal.keeperArcRadius = data::Positive(node, "keeperArcRadius");
  // The limit is half the mouth and is itself refused: a mouth 6 wide takes a radius of 2.9 but
  // not 3.
  if (goal.keeperArcRadius >= goal.mouthWidth / 2.0f) {
    node.Child("keeperArcRadius")
        .Fail(fmt::format("the keeper's arc stays inside the goal mouth (less than {}), got {}", goal.mouthWidth / 2.0f,
                          goal.keeperArcRadius));
  }
  goal.shotArea = data::PositiveVec3(node, "shotArea");
  return goal;
}

GoalKeeperData ReadKeeper(const engine::DataNode& node, const engine::DataCache* data,
                          const engine::render::MaterialLibrary& materials) {
  node.RejectUnknown({"model", "size", "speed", "checkDistance", "animatorController"});
  GoalKeeperData keeper;
  keeper.model = ModelData::FromData(node.Child("model"), materials);
  keeper.size = data::PositiveVec3(node, "size");
  keeper.speed = data::Positive(node, "speed");
  keeper.checkDistance = data::NonNegative(node, "checkDistance", keeper.checkDistance);
  const engine::DataNode controller = node.Child("animatorController");
  keeper.animatorController = controller.As<std::string>();
  // `data` may be null; the controller's name is then kept without looking for its file.
  if (data && !data->Find(keeper.animatorController)) {
    controller.Fail("no animator controller file \"" + keeper.animatorController + "\" in the data folder");
  }
  return keeper;
}

TeamSideData ReadSide(const engine::DataNode& node, float halfLength) {
  node.RejectUnknown({"engagement", "powerChargeMax"});
  TeamSideData side;
  const engine::DataNode engagement = node.Child("engagement");
  engagement.RejectUnknown({"position", "yaw"});
  side.engagement.position = engine::AsVec3(engagement.Child("position"));
  // With a length of 40, z may run from -20 to 20, both ends included.
  if (std::abs(side.engagement.position.z) > halfLength) {
    engagement.Child("position")
        .At(2)
        .Fail(fmt::format("expected a point on the pitch (|z| <= {}), got {}", halfLength, side.engagement.position.z));
  }
  side.engagement.yaw = engagement.Get<float>("yaw", -360.0f, 360.0f);
  side.powerChargeMax = data::Positive(node, "powerChargeMax");
  return side;
}

}  // namespace

const TeamSideData& PitchData::Side(TeamSide teamSide) const {
  // Default has to be stopped here, as subtracting 1 from its 0 below would wrap to a huge index.
  if (teamSide != TeamSide::Player && teamSide != TeamSide::Enemy) throw engine::ArgumentOutOfRange("teamSide");
  // The array has no entry for Default, so Player (1) is at 0 and Enemy (2) at 1, the order in
  // which FromData fills it.
  return sides[static_cast<std::size_t>(teamSide) - 1];
}

glm::vec3 PitchData::GoalLineCentre(TeamSide teamSide) const {
  // A goal stands at the end it faces away from: with a length of 40, Player faces +z and gets z =
  // -20, while Enemy gets 20. A side without a goal throws in GoalFacing.
  return glm::vec3(0.0f, 0.0f, GoalFacing(teamSide).z * -length / 2.0f);
}

// GoalLineCentre takes its sign from this vector, so swapping the two directions also swaps the
// ends where the goals stand.
glm::vec3 PitchData::GoalFacing(TeamSide teamSide) const {
  if (teamSide == TeamSide::Player) return glm::vec3(0.0f, 0.0f, 1.0f);
  if (teamSide == TeamSide::Enemy) return glm::vec3(0.0f, 0.0f, -1.0f);
  throw engine::ArgumentOutOfRange("teamSide");
}

PitchData PitchData::FromData(const engine::DataNode& node, const engine::render::MaterialLibrary& materials,
                              const engine::DataCache* data) {
  node.RejectUnknown({"width", "length", "ground", "walls", "kickOffSpot", "goal", "goalKeeper", "sides"});
  PitchData pitch;
  pitch.width = data::Positive(node, "width");
  pitch.length = data::Positive(node, "length");
  // A square pitch is refused too: 20 wide and 20 long fails, 20 wide and 21 long passes.
  if (pitch.length <= pitch.width) {
    node.Child("length").Fail(fmt::format(
        "the goals sit at the ends of the long axis: length exceeds width ({}), got {}", pitch.width, pitch.length));
  }
  const engine::DataNode ground = node.Child("ground");
  ground.RejectUnknown({"material", "mesh", "friction", "bounciness"});
  const engine::DataNode material = ground.Child("material");
  pitch.groundMaterial = materials.Find(material.As<std::string>());
  if (!pitch.groundMaterial) material.Fail("unknown material \"" + material.As<std::string>() + "\"");
  pitch.groundMesh = ground.Optional("mesh", pitch.groundMesh.c_str());
  pitch.ground = ReadSurface(ground, pitch.ground);

  // The whole object may be left out, which keeps the default walls. A height of 0 is accepted, a
  // thickness of 0 is not.
  if (auto walls = node.Find("walls")) {
    walls->RejectUnknown({"height", "thickness", "friction", "bounciness"});
    pitch.wallHeight = data::NonNegative(*walls, "height", pitch.wallHeight);
    pitch.wallThickness = data::Positive(*walls, "thickness", pitch.wallThickness);
    pitch.walls = ReadSurface(*walls, pitch.walls);
  }
  pitch.kickOffSpot = engine::AsVec3(node.Child("kickOffSpot"));
  pitch.goal = ReadGoal(node.Child("goal"));
  // Checked here because ReadGoal does not know the pitch width.
  if (pitch.goal.mouthWidth >= pitch.width) {
    node.Child("goal")
        .Child("mouthWidth")
        .Fail(fmt::format("the goal mouth fits the pitch width ({}), got {}", pitch.width, pitch.goal.mouthWidth));
  }
  pitch.goalKeeper = ReadKeeper(node.Child("goalKeeper"), data, materials);
  const engine::DataNode sides = node.Child("sides");
  sides.RejectUnknown({"Player", "Enemy"});
  pitch.sides[0] = ReadSide(sides.Child("Player"), pitch.length / 2.0f);
  pitch.sides[1] = ReadSide(sides.Child("Enemy"), pitch.length / 2.0f);
  return pitch;
}

}  // namespace Korvath
