/*
 * Assembles the pitch, its two goals with their keepers, and the ball as nested game objects with
 * colliders and components, and records the main pieces in a PitchScene. Build applies the layer
 * plan first, then makes the ground, walls and kick-off spot, then each side's pose and goal. The
 * ball comes after them because it copies its pose from the kick-off spot, and its arena limits
 * come last because they need its body. The PitchScene accessors turn a side into an array slot
 * and throw rather than hand back a null reference.
 */
#include "game/scene/pitch_builder.h"

#include <algorithm>
#include <string>

#include <glm/vec3.hpp>

#include "engine/animation/animator.h"
#include "engine/animation/controller_library.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/core/ball_data.h"
#include "game/core/designer_data.h"
#include "game/core/pitch_data.h"
#include "game/match/ball_effects.h"
#include "game/match/ball_script.h"
#include "game/match/goal.h"
#include "game/match/goal_keeper.h"
#include "game/scene/arena_bounds.h"
#include "game/teams/add_detection_zone.h"
#include "game/teams/detector_brain.h"
#include "game/teams/model_builder.h"
#include "game/teams/set_player_colors.h"

namespace Korvath {

namespace layers = engine::physics::layers;
using engine::GameObject;
using engine::World;

namespace {

// Maps a side to slot 0 or 1 of the PitchScene arrays, which relies on Player and Enemy having the
// values 1 and 2. Any other side throws here, before the subtraction could produce an index
// outside the arrays.
std::size_t SideIndex(TeamSide teamSide) {
  if (teamSide != TeamSide::Player && teamSide != TeamSide::Enemy) throw engine::ArgumentOutOfRange("teamSide");
  return static_cast<std::size_t>(teamSide) - 1;
}

// Everything but Player becomes "Enemy", so callers either pass the side through SideIndex first
// or loop over the two real sides.
std::string SideName(TeamSide teamSide) { return teamSide == TeamSide::Player ? "Player" : "Enemy"; }

engine::physics::PhysicsMaterial Surface(const SurfaceData& surface) {
  return engine::physics::PhysicsMaterial{surface.friction, surface.bounciness};
}

// The layer is not inherited: a child that names none gets kDefault whatever its parent has, which
// is why each wall piece passes kWalls again.
GameObject& Child(World& world, GameObject& parent, std::string name, const glm::vec3& localPosition = glm::vec3(0.0f),
                  int layer = layers::kDefault) {
  GameObject& object = world.CreateObject(std::move(name), &parent);
  object.transform().SetLocalPosition(localPosition);
  object.SetLayer(layer);
  return object;
}

/// A static box collider of full `size` centred at `center` in `object`'s frame.
void AddBox(GameObject& object, const glm::vec3& size, const glm::vec3& center,
            const engine::physics::PhysicsMaterial& material, bool trigger = false) {
  // Each call adds one more collider, so a single object can carry several boxes, as a goal does
  // with its four frame boxes and its shot area.
  auto& box = object.AddComponent<engine::physics::BoxCollider>(size);
  box.SetCenter(center);
  box.SetMaterial(material);
  box.SetTrigger(trigger);
}

void BuildGround(World& world, GameObject& root, const PitchData& pitch, PitchScene& scene) {
  GameObject& ground = Child(world, root, "Ground", glm::vec3(0.0f), layers::kGround);
  ground.AddComponent<engine::physics::PlaneCollider>().SetMaterial(Surface(pitch.ground));
  auto& terrain = ground.AddComponent<engine::render::MeshRenderer>();
  terrain.mesh = pitch.groundMesh;
  terrain.SetSharedMaterials({pitch.groundMaterial});
  scene.terrain = &terrain;
}

/// Walls around the pitch, standing just outside its edges; each end wall leaves an opening as
/// wide as the goal (mouth plus both side frames) for the cage behind the line.
void BuildWalls(World& world, GameObject& root, const PitchData& pitch) {
  // A height of zero or less means a pitch without walls, and not even the "Walls" parent is
  // created.
  if (pitch.wallHeight <= 0.0f) return;
  GameObject& walls = Child(world, root, "Walls", glm::vec3(0.0f), layers::kWalls);
  const auto material = Surface(pitch.walls);
  const float h = pitch.wallHeight;
  const float t = pitch.wallThickness;
  const float halfW = pitch.width / 2.0f;
  // One thickness is added at each end so that the side walls also cover the corners beside the
  // end walls. For example, a length of 40 with a thickness of 0.5 gives side walls 41 long.
  const glm::vec3 side(t, h, pitch.length + 2.0f * t);
  // The object stands at ground level and only the box centre is raised by h / 2, so the wall
  // spans y = 0 to h. Moving the object out by t / 2 puts the inner face exactly on the pitch
  // edge.
  AddBox(Child(world, walls, "Left", glm::vec3(-halfW - t / 2.0f, 0.0f, 0.0f), layers::kWalls), side,
         glm::vec3(0.0f, h / 2.0f, 0.0f), material);
  AddBox(Child(world, walls, "Right", glm::vec3(halfW + t / 2.0f, 0.0f, 0.0f), layers::kWalls), side,
         glm::vec3(0.0f, h / 2.0f, 0.0f), material);

  // Half the gap in an end wall, measured from the middle. With a pitch 20 wide, a mouth of 4 and
  // a frame of 0.1, the opening is 2.1 and each piece is 7.9 wide; its centre lies at x = 6.05
  // either way, so it runs from 2.1 to the edge at 10.
  const float opening = pitch.goal.mouthWidth / 2.0f + pitch.goal.frameThickness;
  const float pieceWidth = halfW - opening;
  // A goal as wide as the pitch leaves no room for end pieces; the side walls made above remain.
  if (pieceWidth <= 0.0f) return;
  for (TeamSide teamSide : {TeamSide::Player, TeamSide::Enemy}) {
    // The Player line lies at negative z and the Enemy line at positive z, so "outwards" has the
    // opposite sign for each. The half thickness keeps the inner face on the goal line.
    const float z = pitch.GoalLineCentre(teamSide).z + (teamSide == TeamSide::Player ? -t / 2.0f : t / 2.0f);
    for (float sign : {-1.0f, 1.0f}) {
      const std::string name = SideName(teamSide) + "End" + (sign < 0.0f ? "Left" : "Right");
      GameObject& piece =
          Child(world, walls, name, glm::vec3(sign * (opening + pieceWidth / 2.0f), 0.0f, z), layers::kWalls);
      AddBox(piece, glm::vec3(pieceWidth, h, t), glm::vec3(0.0f, h / 2.0f, 0.0f), material);
    }
  }
}

GameObject& BuildPose(World& world, GameObject& root, std::string name, const glm::vec3& position, float yaw) {
  GameObject& object = Child(world, root, std::move(name), position);
  object.transform().SetLocalEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
  return object;
}

/// The cage of a goal in its own frame (+z into the pitch, the goal line at z = 0): two side
/// nets (which carry the posts), the roof (with the crossbar) and the back net.
void BuildCageFrame(GameObject& goalObject, const GoalData& goal) {
  const auto material = Surface(goal.frame);
  const float w = goal.mouthWidth;
  const float h = goal.height;
  const float d = goal.depth;
  const float t = goal.frameThickness;
  // Half the mouth plus half a frame puts the inner faces of the side nets exactly mouthWidth
  // apart. With w = 4 and t = 0.2, sideX is 2.1 and the box covers x = 2.0 to 2.2.
  const float sideX = w / 2.0f + t / 2.0f;
  AddBox(goalObject, glm::vec3(t, h, d), glm::vec3(-sideX, h / 2.0f, -d / 2.0f), material);
  AddBox(goalObject, glm::vec3(t, h, d), glm::vec3(sideX, h / 2.0f, -d / 2.0f), material);
  // The roof and the back net are two frames wider than the mouth so that they also cover the side
  // nets. The roof starts at y = h and the back net at z = -d, which leaves the full height and
  // depth free inside.
  AddBox(goalObject, glm::vec3(w + 2.0f * t, t, d), glm::vec3(0.0f, h + t / 2.0f, -d / 2.0f), material);
  AddBox(goalObject, glm::vec3(w + 2.0f * t, h, t), glm::vec3(0.0f, h / 2.0f, -d - t / 2.0f), material);
}

// The target must already be placed. Its local position is relative to the pivot, which sits
// unrotated at the goal's origin, so the same numbers put the keeper, a direct child of the goal,
// right on the target.
GoalKeeper& BuildKeeper(World& world, GameObject& goalObject, GameObject& target, const PitchData& pitch,
                        const std::filesystem::path& dataDir) {
  const GoalKeeperData& data = pitch.goalKeeper;
  GameObject& keeperObject =
      Child(world, goalObject, "GoalKeeper", target.transform().localPosition(), layers::kKeepers);
  auto& body = keeperObject.AddComponent<engine::physics::Rigidbody>();
  // A kinematic body is not moved by forces or contacts, so a ball that hits the keeper cannot
  // push it out of place.
  body.SetKinematic(true);
  body.SetUseGravity(false);
  // The keeper stands on the ground with its box above it. The box is mirrored below the ground,
  // where nothing it meets reaches, so that it is centred on the body: a body of one centred
  // collider, not a compound (Bullet builds compound pairs with child algorithms of their own).
  keeperObject.AddComponent<engine::physics::BoxCollider>(glm::vec3(data.size.x, 2.0f * data.size.y, data.size.z));

  auto& animator = keeperObject.AddComponent<engine::Animator>();
  // Without this check an empty name would make the joined path point at the data folder itself.
  // The animator then simply stays without a controller.
  if (!data.animatorController.empty()) {
    animator.SetController(world.Get<engine::AnimatorControllerLibrary>().Load(dataDir / data.animatorController));
  }
  SetPlayerColors& colors = ModelBuilder::BuildColored(world, &keeperObject, data.model);

  // Added after the body, animator and coloured model, because it is handed all three.
  auto& keeper = keeperObject.AddComponent<GoalKeeper>();
  keeper.SetTarget(&target);
  keeper.SetRigidbody(&body);
  keeper.SetSpeed(data.speed);
  keeper.SetCheckDistance(data.checkDistance);
  keeper.SetAnimator(&animator);
  keeper.SetColorSetter(&colors);
  return keeper;
}

}  // namespace

Goal& PitchScene::goal(TeamSide teamSide) const {
  Goal* g = goals[SideIndex(teamSide)];
  if (!g) throw engine::MissingObject("goal of side " + SideName(teamSide));
  return *g;
}

// Goes through goal(), so a bad side or a missing goal throws there before the keeper is looked
// at.
GoalKeeper& PitchScene::keeper(TeamSide teamSide) const {
  GoalKeeper* k = goal(teamSide).goalKeeper();
  if (!k) throw engine::MissingObject("keeper of side " + SideName(teamSide));
  return *k;
}

engine::GameObject& PitchScene::engagement(TeamSide teamSide) const {
  GameObject* e = engagements[SideIndex(teamSide)];
  if (!e) throw engine::MissingObject("engagement of side " + SideName(teamSide));
  return *e;
}

Goal& PitchBuilder::BuildGoal(World& world, GameObject* parent, const PitchData& pitch, TeamSide teamSide,
                              const std::filesystem::path& dataDir, float cageInset) {
  // Called only for its check: a side other than Player or Enemy throws before any object has been
  // created.
  SideIndex(teamSide);
  World::BuildScope scope(world);
  const GoalData& data = pitch.goal;

  GameObject& goalObject = world.CreateObject("Goal" + SideName(teamSide), parent);
  goalObject.SetTag("Goal");
  goalObject.SetLayer(layers::kGoals);
  goalObject.transform().SetPosition(pitch.GoalLineCentre(teamSide));
  // Turning the goal to face into the pitch lets one set of local offsets for the cage, the zones
  // and the keeper serve both sides.
  goalObject.transform().SetRotation(engine::Transform::LookRotation(pitch.GoalFacing(teamSide)));
  BuildCageFrame(goalObject, data);
  // The shot area: what a character's range zone sees as this goal.
  AddBox(goalObject, data.shotArea, glm::vec3(0.0f, data.shotArea.y / 2.0f, data.shotArea.z / 2.0f), {}, true);

  // The cage zone fills the inside of the cage from `inset` behind the goal line to the back net.
  const float inset = std::clamp(cageInset, 0.0f, data.depth / 2.0f);
  // With a depth of 2 and an inset of 0.5 the zone is 1.5 deep and centred at z = -1.25, so it
  // spans -0.5 to -2.0. The clamp stops at half the depth, so a large inset still leaves a zone in
  // the rear half of the cage.
  const float zoneDepth = data.depth - inset;
  GameObject& detection = Child(world, goalObject, "Detection", glm::vec3(0.0f), layers::kCageZones);
  detection.AddComponent<engine::physics::Rigidbody>().SetUseGravity(false);
  auto& brain = detection.AddComponent<DetectorBrain>();
  GameObject& cage = Child(world, detection, "InCage", glm::vec3(0.0f, data.height / 2.0f, -inset - zoneDepth / 2.0f),
                           layers::kCageZones);
  AddDetectionZone<engine::physics::BoxCollider>(cage, "InCage", {"Ball"},
                                                 glm::vec3(data.mouthWidth, data.height, zoneDepth));

  // The target hangs keeperArcRadius along the pivot's +z, so turning the pivot swings the target
  // along an arc in front of the goal mouth.
  GameObject& pivot = Child(world, goalObject, "PivotGoalKeeperTarget");
  GameObject& target = Child(world, pivot, "GoalKeeperTarget", glm::vec3(0.0f, 0.0f, data.keeperArcRadius));

  auto& goal = goalObject.AddComponent<Goal>();
  goal.teamSide = teamSide;
  goal.SetDetectorBrain(&brain);
  goal.SetPivotGoalKeeperTarget(&pivot);
  goal.SetGoalKeeper(&BuildKeeper(world, goalObject, target, pitch, dataDir));
  return goal;
}

BallScript& PitchBuilder::BuildBall(World& world, GameObject* parent, const BallData& data, GameObject& kickOffSpot) {
  World::BuildScope scope(world);
  GameObject& ballObject = world.CreateObject("Ball", parent);
  ballObject.SetTag("Ball");
  ballObject.SetLayer(layers::kBall);
  // The ball is a child of `parent`, not of the spot, so the pose is copied once here; the spot
  // has to be in its final place by now.
  ballObject.transform().SetPositionAndRotation(kickOffSpot.transform().position(), kickOffSpot.transform().rotation());

  auto& body = ballObject.AddComponent<engine::physics::Rigidbody>();
  body.SetMass(data.mass);
  body.SetDrag(data.drag);
  body.SetAngularDrag(data.angularDrag);
  body.SetContinuousCollision(data.continuousCollision);
  auto& solid = ballObject.AddComponent<engine::physics::SphereCollider>(data.radius);
  solid.SetMaterial(engine::physics::PhysicsMaterial{data.friction, data.bounciness});
  // A second sphere on the same body: the solid one bounces, while this trigger only reports
  // overlaps, so zones notice the ball at detectionRadius rather than at its surface.
  auto& seen = ballObject.AddComponent<engine::physics::SphereCollider>(data.detectionRadius);
  seen.SetTrigger(true);

  auto& trail = ballObject.AddComponent<engine::render::TrailRenderer>();
  // The trail borrows the first material of the model's first renderer. Both lists are checked
  // because front() on an empty vector is undefined; with either one empty the trail gets no
  // material here.
  if (!data.model.renderers.empty() && !data.model.renderers.front().materials.empty()) {
    trail.SetSharedMaterials({data.model.renderers.front().materials.front()});
  }
  ModelBuilder::Build(world, &ballObject, data.model);

  GameObject& lightingOrb = Child(world, ballObject, "LightingOrb");
  lightingOrb.AddComponent<engine::render::MeshRenderer>().mesh = "LightingOrb";
  lightingOrb.SetActive(false);
  GameObject& windOrb = Child(world, ballObject, "WindOrb");
  windOrb.AddComponent<engine::render::MeshRenderer>().mesh = "WindOrb";
  windOrb.SetActive(false);

  auto& ball = ballObject.AddComponent<BallScript>();
  ball.SetRigidbody(&body);
  ball.SetPhysicCollider(&solid);
  ball.SetTrailRenderer(&trail);
  ball.SetBallContainerGlobal(&kickOffSpot);
  auto& effects = ballObject.AddComponent<BallEffects>();
  effects.trailRenderer = &trail;
  effects.lightingOrb = &lightingOrb;
  effects.windOrb = &windOrb;
  return ball;
}

PitchScene PitchBuilder::Build(World& world, GameObject* parent, const PitchData& pitch, const BallData& ball,
                               const std::filesystem::path& dataDir) {
  engine::physics::ApplyLayerPlan(world.Get<engine::physics::PhysicsWorld>());
  // BuildGoal and BuildBall open scopes of their own inside this one, so Awake still waits until
  // the whole pitch stands.
  World::BuildScope scope(world);
  PitchScene scene;
  GameObject& root = world.CreateObject("Pitch", parent);
  scene.root = &root;
  BuildGround(world, root, pitch, scene);
  BuildWalls(world, root, pitch);
  scene.kickOffSpot = &Child(world, root, "KickOffSpot", pitch.kickOffSpot);
  for (TeamSide teamSide : {TeamSide::Player, TeamSide::Enemy}) {
    const KickOffPose& pose = pitch.Side(teamSide).engagement;
    const std::size_t i = SideIndex(teamSide);
    scene.engagements[i] = &BuildPose(world, root, "Engagement" + SideName(teamSide), pose.position, pose.yaw);
    // The inset makes up for the ball's trigger sphere. With a radius of 0.3 and a detection
    // radius of 0.5 the zone starts 0.8 behind the line; the trigger first touches it when the
    // ball's centre is 0.3 behind, which is when the ball has fully crossed.
    scene.goals[i] = &BuildGoal(world, &root, pitch, teamSide, dataDir, ball.radius + ball.detectionRadius);
  }
  scene.ball = &BuildBall(world, parent, ball, *scene.kickOffSpot);
  ArenaBounds::Limits limits;
  // The field limits are reduced by the ball's radius, so they describe where its centre may be
  // while the whole ball stays within the lines: a width of 20 and a radius of 0.3 give 9.7. The
  // cage limits below are not reduced.
  limits.halfWidth = pitch.width / 2.0f - ball.radius;
  limits.halfLength = pitch.length / 2.0f - ball.radius;
  limits.cageHalfWidth = pitch.goal.mouthWidth / 2.0f + pitch.goal.frameThickness;
  limits.cageDepth = pitch.goal.depth;
  engine::physics::Rigidbody* body = scene.ball->rigidbody();
  scene.ball->gameObject().AddComponentWith<ArenaBounds>([&](ArenaBounds& bounds) { bounds.Set(limits, body); });
  return scene;
}

PitchScene PitchBuilder::Build(World& world, GameObject* parent, const DesignerData& data) {
  return Build(world, parent, data.pitch, data.ball, data.dataDir);
}

}  // namespace Korvath
