#pragma once
/// `CharacterBuilder`: makes a complete field character object from a character template
/// record, and registers one engine::Templates entry per template so that a team manager can
/// copy them by name.
///
/// The object tree of a character named after its template:
///   <root>          tag "Character", layer characters, origin on the ground: BaseCharacter (or
///                   CharacterWood), dynamic Rigidbody (the template's mass and drag; rotation and
///                   height frozen, no gravity), CapsuleCollider (the template's capsule mirrored
///                   below the ground, so it is centred on the origin and the body is no compound),
///                   Animator, CharacterAnimation, AutomaticController
///                   (disabled until the character joins a team), StatusAlteration,
///                   AbilityController (the template's combinations and spells; the cast clips'
///                   release events reach it here)
///     Model         the visible model with its SetPlayerColors (CharacterAnimation's visu)
///     BallContainer where a held ball sits
///     Detection     DetectorBrain on a kinematic Rigidbody
///       InContact   trigger sphere, layer contact zones: "Ball", "Character", "Projectile"
///       InRange     trigger sphere, layer range zones: "Ball", "Goal", "Character"

#include <filesystem>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Korvath {

class BaseCharacter;
class TeamCatalog;
struct CharacterTemplate;

class CharacterBuilder {
 public:
  CharacterBuilder() = delete;

  /// Builds one character under `parent` (null: top level) inside a build scope, so that it
  /// wakes up whole. The animator controller is read from `dataDir` / the template's file
  /// (once per World); a bad file throws DataError naming it.
  static BaseCharacter& Build(engine::World& world, engine::GameObject* parent, const CharacterTemplate& data,
                              const std::filesystem::path& dataDir);
  /// Registers (or replaces) the template entry `name` of every character of `catalog`.
  static void RegisterTemplates(engine::World& world, const TeamCatalog& catalog);
};

}  // namespace Korvath
