#pragma once
/// The designer records of a team: its kit materials, formation, statistics, character
/// templates and the root record that ties them together. Records are read-only once loaded
/// and shared (several maps, the human side and the start screen may point at one record),
/// so they are handed around as `std::shared_ptr<const T>`. TeamCatalog loads them.
///
/// World units are metres, time is seconds. The pitch's long axis is z: the Player side
/// defends the goal at negative z, the Enemy side the goal at positive z.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/material.h"
#include "game/core/enums.h"
#include "game/core/model_data.h"

namespace Korvath {

/// The three kit materials of one `TeamColor` (an entry of the resources manager's colour table).
struct TeamColorData {
  engine::render::MaterialPtr primaryColor;
  engine::render::MaterialPtr secondaryColor;
  engine::render::MaterialPtr tertiaryColor;
};

/// Where each role stands, in world coordinates; indexed by the value of `Role` (Left 0,
/// Center 1, Right 2). Nothing mirrors these by side: a formation is drawn on one half.
struct TeamFormation {
  std::string name;
  /// The half the spots are drawn on: Player (every spot at z <= 0) or Enemy (z >= 0).
  TeamSide half = TeamSide::Player;
  /// Where each role stands while its team defends, and where it is put back before a kick-off.
  std::array<glm::vec3, 3> defenseSpotPositions{};
  /// Where each role stands while its team attacks.
  std::array<glm::vec3, 3> attackSpotPositions{};
};

/// Movement accelerations of a team's characters, in metres per second squared (whole numbers;
/// readers convert to float). The top speed is speed / the character body's drag.
struct TeamStatistics {
  std::string name;
  std::int32_t speedWithBall = 0;
  std::int32_t speedNormal = 0;
};

/// Which component type a character template's root carries.
enum class CharacterKind { BaseCharacter = 0, CharacterWood = 1 };

/// A trigger sphere of a character's detection brain, in the character's local frame.
struct DetectionZoneData {
  glm::vec3 center{0.0f};
  /// Metres, > 0.
  float radius = 1.0f;
};

/// A field character template: everything the character builder needs to make a complete
/// character object (model, body, ball container, detection zones, animation, tuning).
struct CharacterTemplate {
  /// Template name (the file stem of data/characters/<name>.json); also the name of the
  /// engine::Templates entry the character builder registers for it.
  std::string name;
  CharacterKind kind = CharacterKind::BaseCharacter;
  ModelData model;

  /// Capsule body standing on its base at the object's origin, axis along y. Metres, > 0,
  /// height >= 2 × radius.
  float capsuleRadius = 0.4f;
  float capsuleHeight = 1.8f;
  /// Kilograms, > 0.
  float mass = 70.0f;
  /// Linear drag in 1/s, > 0 (the body's velocity is divided by 1 + drag·dt each step), which
  /// caps a character at speed / drag metres per second.
  float drag = 4.0f;
  /// Angular drag in 1/s, >= 0.
  float angularDrag = 0.05f;
  /// Friction of the body's collider against the ground, >= 0.
  float friction = 0.0f;

  /// Local position of the ball container: where a held ball sits (metres).
  glm::vec3 ballContainer{0.0f, 0.35f, 0.75f};
  /// Zone "InContact": what the character touches (ball, characters, projectiles).
  DetectionZoneData inContact;
  /// Zone "InRange": what the computer control reacts to (ball, goal, characters).
  DetectionZoneData inRange;

  /// `_shootForce`: velocity change a shot gives the ball (m/s), > 0.
  float shootForce = 10.0f;
  /// `_speedRotation`: turning rate factor (1/s); a turning step slerps by step × rate. > 0.
  float speedRotation = 20.0f;
  /// `blinkIntensity`: half period of the stun blink, seconds, > 0.
  float blinkIntensity = 0.25f;
  /// The animator controller file, relative to the data folder ("animation/character.json").
  std::string animatorController;

  /// The ability controller's tables: the hand-sign combinations the character knows (three
  /// sign numbers in entry order as x, y, z) and, index for index, the spell-table index each
  /// one casts. Equal lengths; empty when the character knows no spell.
  std::vector<glm::vec3> combinationLists;
  std::vector<std::int32_t> availableSpells;
};

/// The root record of a team.
struct TeamMainData {
  /// Record name (the file stem of data/teams/<name>.json).
  std::string name;
  TeamColor teamColor = TeamColor::Default;
  std::shared_ptr<const TeamFormation> teamFormation;
  std::shared_ptr<const TeamStatistics> teamStatistics;
  std::shared_ptr<const CharacterTemplate> characterCenterPrefab;
  std::shared_ptr<const CharacterTemplate> characterLeftPrefab;
  std::shared_ptr<const CharacterTemplate> characterRightPrefab;

  /// The template of `role`; ArgumentOutOfRange("role") outside the enumeration.
  const std::shared_ptr<const CharacterTemplate>& CharacterPrefab(Role role) const;
};

}  // namespace Korvath
