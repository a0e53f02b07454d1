/*
 * Assembles a character from its template as a small tree of objects: a root with the body,
 * capsule, animator and behaviour components, and below it the model, the ball container and a
 * detection node with two sphere zones. Build creates the parts first and then links them by
 * pointer, since the links run in both directions and need both ends to exist. RegisterTemplates
 * wraps Build in one factory per catalog character, registered under the character's name.
 */
#include "game/scene/character_builder.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/controller_library.h"
#include "engine/core/templates.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/core/team_catalog.h"
#include "game/core/team_data.h"
#include "game/player/ability_controller.h"
#include "game/teams/add_detection_zone.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"
#include "game/teams/character_animation.h"
#include "game/teams/detector_brain.h"
#include "game/teams/model_builder.h"
#include "game/teams/set_player_colors.h"
#include "game/teams/status_alteration.h"

namespace Korvath {

namespace {
namespace layers = engine::physics::layers;

// Each zone gets an object of its own, as the layer and the offset are set on the object and the
// two zones differ in them. The offset is relative to the detection node, so the zone follows the
// character.
void AddZone(engine::World& world, engine::GameObject& brain, const char* id, int layer, const DetectionZoneData& zone,
             std::vector<std::string> tags) {
  engine::GameObject& object = world.CreateObject(id, &brain);
  object.SetLayer(layer);
  object.transform().SetLocalPosition(zone.center);
  AddDetectionZone<engine::physics::SphereCollider>(object, id, std::move(tags), zone.radius);
}

// Returning the base type lets Build link both kinds in the same way; a kind other than
// CharacterWood becomes a plain BaseCharacter.
BaseCharacter& AddCharacter(engine::GameObject& root, CharacterKind kind) {
  if (kind == CharacterKind::CharacterWood) return root.AddComponent<CharacterWood>();
  return root.AddComponent<BaseCharacter>();
}
}  // namespace

BaseCharacter& CharacterBuilder::Build(engine::World& world, engine::GameObject* parent, const CharacterTemplate& data,
                                       const std::filesystem::path& dataDir) {
  // Read first: a bad controller file builds nothing.
  std::shared_ptr<const engine::AnimatorController> controller =
      world.Get<engine::AnimatorControllerLibrary>().Load(dataDir / data.animatorController);

  // Held until Build returns, so it spans the creation of the objects as well as the linking at
  // the end.
  engine::World::BuildScope scope(world);
  engine::GameObject& root = world.CreateObject(data.name, parent);
  root.SetTag("Character");
  root.SetLayer(layers::kCharacters);

  auto& body = root.AddComponent<engine::physics::Rigidbody>();
  body.SetMass(data.mass);
  body.SetDrag(data.drag);
  body.SetAngularDrag(data.angularDrag);
  // A character runs on the pitch and never leaves it: its height is frozen (no gravity, nothing
  // knocks it up or down) and the origin stays on the ground. Its capsule is mirrored below the
  // ground so that it is centred on the origin: a body of one centred collider, not a compound,
  // which Bullet would allocate child algorithms for at every new contact pair.
  body.SetUseGravity(false);
  body.SetConstraints(engine::physics::RigidbodyConstraints::FreezeRotation |
                      engine::physics::RigidbodyConstraints::FreezePositionY);
  // The height is doubled because half of the capsule lies below the ground: a capsuleHeight of
  // 1.8 gives a collider 3.6 tall, of which 1.8 stands above the origin.
  auto& capsule = root.AddComponent<engine::physics::CapsuleCollider>(data.capsuleRadius, 2.0f * data.capsuleHeight, 1);
  capsule.SetMaterial(engine::physics::PhysicsMaterial{data.friction, 0.0f});

  auto& animator = root.AddComponent<engine::Animator>(controller);
  BaseCharacter& character = AddCharacter(root, data.kind);
  auto& animation = root.AddComponent<CharacterAnimation>();
  auto& controllerIA = root.AddComponent<AutomaticController>();
  controllerIA.SetEnabled(false);  // until the character joins its team
  auto& status = root.AddComponent<StatusAlteration>();
  auto& abilities = root.AddComponent<AbilityController>();
  // The two lists are parallel: CastPicker reads a combination and its spell at the same index, so
  // they must be kept in the same order.
  abilities.combinationLists = data.combinationLists;
  abilities.availableSpells = data.availableSpells;

  ModelBuilder::BuildColored(world, &root, data.model, "Model");

  engine::GameObject& container = world.CreateObject("BallContainer", &root);
  container.transform().SetLocalPosition(data.ballContainer);
  container.ReserveChildren(1);  // the ball, attached at the character's first catch

  engine::GameObject& detection = world.CreateObject("Detection", &root);
  // A second body, separate from the root's. Being kinematic, it is not pushed by forces or
  // collisions.
  auto& sensor = detection.AddComponent<engine::physics::Rigidbody>();
  sensor.SetUseGravity(false);
  sensor.SetKinematic(true);
  auto& brain = detection.AddComponent<DetectorBrain>();
  // The tag lists differ on purpose: projectiles are listed for the contact zone only, goals for
  // the range zone only.
  AddZone(world, detection, "InContact", layers::kContactZones, data.inContact, {"Ball", "Character", "Projectile"});
  AddZone(world, detection, "InRange", layers::kRangeZones, data.inRange, {"Ball", "Goal", "Character"});

  // The references gathered above are used here, after further components were added, so adding a
  // component must not move the earlier ones. Character and animation point at each other, as do
  // character and controller, and character and status.
  character.SetCharacterAnimation(&animation);
  character.SetRigidbody(&body);
  character.SetAutomaticController(&controllerIA);
  character.SetDetectorBrain(&brain);
  character.SetStatusAlteration(&status);
  character.SetAbilityController(&abilities);
  character.SetBallContainer(&container);
  character.SetShootForce(data.shootForce);
  character.SetSpeedRotation(data.speedRotation);
  animation.SetAnimator(&animator);
  animation.SetCharacter(&character);
  animation.blinkIntensity = data.blinkIntensity;
  controllerIA.SetCharacter(&character);
  status.automaticController = &controllerIA;
  status.baseCharacter = &character;
  return character;
}

void CharacterBuilder::RegisterTemplates(engine::World& world, const TeamCatalog& catalog) {
  engine::Templates& templates = world.Get<engine::Templates>();
  for (const std::shared_ptr<const CharacterTemplate>& data : catalog.characters()) {
    templates.Register(
        data->name,
        [data, dir = catalog.dataDir()](engine::World& w, engine::GameObject* parent) -> engine::GameObject& {
          return Build(w, parent, *data, dir).gameObject();
        });
  }
}

}  // namespace Korvath
