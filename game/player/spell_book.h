#pragma once
/// `SpellBook`: the power system's designer records, read once and shared by every World:
/// the spell table (`SpellData` entries: label, name, picture), the hand-sign numbers of the
/// casting panel's three buttons, the fire walls' spots on the pitch (data/spells.json) and the
/// effect templates of the spells (data/spell_effects.json, one per `SpellAnim` template field).
/// Formats in docs/data.md "Spells".
///
/// Loading also checks every character template's ability tables against the spell table: an
/// index past the table is refused naming the template's file and the index.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "game/core/model_data.h"

namespace engine {
class DataCache;
namespace render {
class MaterialLibrary;
}
}  // namespace engine

namespace Korvath {

class TeamCatalog;

/// One entry of the spell table; a spell's index is its position in the table.
struct SpellData {
  /// Designer label; no code reads it.
  std::string ID;
  /// The text shown to the player (a translation key) and the name of the SpellAnim operation
  /// that casts the spell: one of kSpellNames.
  std::string name;
  /// The spell's picture (a sprite name).
  std::string sprite;
};

/// The twelve spell operations of SpellAnim.
inline constexpr std::array<std::string_view, 12> kSpellNames{
    "FireBall", "IceBerg",   "FireWall", "ElectricStrike", "IceWall",       "IceCube",
    "IceFreeze", "FireJump", "FireDash", "ElectricDash",   "ElectricSpeed", "ElectricBall"};

/// What an effect does to what it touches (its template's choice; the spells' own status calls
/// come on top).
enum class SpellHitKind : std::uint8_t {
  None,       ///< nothing: looks only
  KnockDown,  ///< a character of another side than its marker falls (the projectile rule)
  Freeze,     ///< a character of another side than its marker loses its computer control a while
  Block,      ///< solid: stops characters and the ball of both sides
};

/// Which characters a knock-down or freeze effect acts on.
enum class SpellHitSide : std::uint8_t {
  Opponents,  ///< every side but the caster's
  Everyone,   ///< every character, the caster's side included
};

/// The collider an effect acts through.
struct SpellHitData {
  SpellHitKind does = SpellHitKind::None;
  SpellHitSide side = SpellHitSide::Opponents;
  /// A sphere of `radius`, or a box of full `size`, around `center` (the effect's local frame,
  /// metres before scale).
  bool sphere = true;
  float radius = 1.0f;
  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};
  /// Freeze: seconds of scaled time the computer control stays off.
  float freezeSeconds = 0.0f;
};

/// A wall built of pieces: the first child of the effect holds `count` pieces side by side along
/// its local z, `spacing` metres apart and centred; each piece has `model` and the hit collider.
struct SpellPiecesData {
  int count = 1;
  float spacing = 1.0f;
  ModelData model;
};

/// The template of one `SpellAnim` effect field.
struct SpellEffectTemplate {
  /// The SpellAnim field it fills ("fireBallPrefab").
  std::string field;
  ModelData model;
  /// Copies kept ready (1 to 100).
  int poolSize = 1;
  /// The copy's own scale (a spell that grows it starts from here).
  float scale = 1.0f;
  /// Scaled seconds after which the copy goes back to its pool, for the effects the spells do
  /// not remove themselves; 0 for the others.
  float lifetime = 0.0f;
  std::optional<SpellHitData> hit;
  /// Projectiles: a rigid body without gravity and a ProjectileID living this long.
  std::optional<float> delayBeforeDestroy;
  std::optional<SpellPiecesData> pieces;
};

struct SpellBook {
  /// The SpellAnim effect fields, in the order of its declaration.
  static constexpr std::array<std::string_view, 13> kEffectFields{
      "electricDashPrefab", "electricSpeedPrefab", "electricStrikePrefab", "fireBallPrefab", "fireWallPrefab",
      "fireDashPrefab",     "fireJumpPrefab",      "iceBergPrefab",        "iceFreezePrefab", "iceWallPrefab",
      "iceCubePrefab",      "iceExplosionPrefab",  "cloudPrefab"};
  /// Effect fields whose copies no spell removes: their templates must give a lifetime.
  static constexpr std::array<std::string_view, 6> kFieldsWithLifetime{
      "electricDashPrefab", "electricStrikePrefab", "fireJumpPrefab",
      "iceFreezePrefab",    "iceWallPrefab",        "iceExplosionPrefab"};
  /// Engine template names of spell effects are this prefix plus the field.
  static constexpr std::string_view kTemplatePrefix = "Spell/";

  std::vector<SpellData> spellData;
  /// The HandID of the casting panel's buttons A, B and C (distinct, > 0).
  std::array<int, 3> handSigns{1, 2, 3};
  /// Where fire walls may rise (at least five).
  std::vector<glm::vec3> spots;
  /// One per effect field.
  std::vector<SpellEffectTemplate> effects;

  /// The effect template of `field`, or null.
  const SpellEffectTemplate* Effect(std::string_view field) const;

  /// Reads spells.json and spell_effects.json and checks the ability tables of every template of
  /// `catalog`. Throws DataError naming file and JSON path.
  static std::shared_ptr<const SpellBook> Load(const engine::DataCache& data,
                                               const engine::render::MaterialLibrary& materials,
                                               const TeamCatalog& catalog);
};

}  // namespace Korvath
