/*
 * Turns the two spell documents into one SpellBook and stops at the first bad value, so code that
 * receives a book need not check it again. Load drives everything: it reads the spell table, the
 * hand signs and the spots from the first document, the effect templates from the second, then
 * compares the characters' spell indices with the table's size. The readers are free functions
 * that share no state; they take a JSON node and hand back a value. Each rejects unknown keys or
 * wrong shapes by calling Fail on the node at fault, so that the error carries that node's path.
 */
#include "game/player/spell_book.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/resources/data_cache.h"
#include "engine/resources/data_node.h"
#include "engine/resources/data_vectors.h"
#include "game/core/data_checks.h"
#include "game/core/team_catalog.h"
#include "game/core/team_data.h"

namespace Korvath {

namespace {

// SpellHitKind::None has no name here, so a file can't ask for it. An effect that only looks is
// written without "hit", which leaves the template's optional empty.
constexpr std::array<engine::EnumName<SpellHitKind>, 3> kHitKindNames{{
    {"knockDown", SpellHitKind::KnockDown},
    {"freeze", SpellHitKind::Freeze},
    {"block", SpellHitKind::Block},
}};

constexpr std::array<engine::EnumName<SpellHitSide>, 2> kHitSideNames{{
    {"opponents", SpellHitSide::Opponents},
    {"everyone", SpellHitSide::Everyone},
}};

bool Contains(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Keeps the file's order, because an entry's position is the index characters refer to: moving an
// entry changes which spell they cast. An empty table is refused. Two entries with the same name
// are accepted; only membership in kSpellNames is checked.
std::vector<SpellData> ReadSpellData(const engine::DataNode& node) {
  if (!node.IsArray()) node.Fail("expected an array of spells, got " + std::string(node.KindName()));
  node.RequireSize(1);
  std::vector<SpellData> spells;
  for (const engine::DataNode& item : node.Items()) {
    item.RejectUnknown({"ID", "name", "sprite"});
    SpellData spell;
    spell.ID = item.Optional("ID", "");
    // The child node is kept beside its text so that a wrong name is reported at the name itself
    // and not at the whole entry.
    const engine::DataNode name = item.Child("name");
    spell.name = name.As<std::string>();
    if (!Contains(kSpellNames, spell.name)) {
      name.Fail(fmt::format("\"{}\" is not a spell (one of {})", spell.name, fmt::join(kSpellNames, ", ")));
    }
    spell.sprite = item.Optional("sprite", "");
    spells.push_back(std::move(spell));
  }
  return spells;
}

// Reads exactly three signs, each from 1 to 1000, and compares each with those before it. With [4,
// 7, 4] the third pass (i = 2) finds signs[0] equal to 4 and fails with "sign 4 is already button
// 0's"; buttons are counted from 0 in that message.
std::array<int, 3> ReadHandSigns(const engine::DataNode& node) {
  if (!node.IsArray()) node.Fail("expected the three buttons' sign numbers, got " + std::string(node.KindName()));
  node.RequireSize(3, 3);
  std::array<int, 3> signs{};
  for (std::size_t i = 0; i < 3; ++i) {
    const engine::DataNode sign = node.At(i);
    signs[i] = sign.RequireRange<int>(1, 1000).As<int>();
    for (std::size_t j = 0; j < i; ++j) {
      if (signs[j] == signs[i]) sign.Fail(fmt::format("sign {} is already button {}'s", signs[i], j));
    }
  }
  return signs;
}

std::vector<glm::vec3> ReadSpots(const engine::DataNode& node) {
  if (!node.IsArray()) node.Fail("expected an array of positions, got " + std::string(node.KindName()));
  // Every cast raises five fire walls, one per spot drawn.
  if (node.Size() < 5) node.Fail(fmt::format("expected at least 5 spots for the five fire walls, got {}", node.Size()));
  std::vector<glm::vec3> spots;
  for (const engine::DataNode& spot : node.Items()) spots.push_back(engine::AsVec3(spot));
  return spots;
}

// Reads the collider of an effect. Fields that make no sense for the chosen kind or shape are
// refused rather than ignored, so a file can't carry a setting that has no effect.
SpellHitData ReadHit(const engine::DataNode& node) {
  node.RejectUnknown({"does", "side", "shape", "radius", "size", "center", "freezeSeconds"});
  SpellHitData hit;
  hit.does = node.Child("does").AsEnum(kHitKindNames);
  if (hit.does == SpellHitKind::Block) {
    // For a block, hit.side keeps its default, Opponents, which says nothing about whom the block
    // stops.
    if (node.Has("side")) node.Child("side").Fail("a solid effect stops every side: no side");
  } else {
    hit.side = node.Child("side").AsEnum(kHitSideNames);
  }
  const engine::DataNode shape = node.Child("shape");
  const std::string kind = shape.As<std::string>();
  if (kind == "sphere") {
    hit.sphere = true;
    hit.radius = data::Positive(node, "radius");
    if (node.Has("size")) node.Child("size").Fail("a sphere has a radius, not a size");
  } else if (kind == "box") {
    hit.sphere = false;
    hit.size = data::PositiveVec3(node, "size");
    if (node.Has("radius")) node.Child("radius").Fail("a box has a size, not a radius");
  } else {
    shape.Fail("expected \"sphere\" or \"box\", got \"" + kind + "\"");
  }
  // The current value serves as the fallback: without "center" the collider stays at the effect's
  // origin.
  hit.center = data::Vec3(node, "center", hit.center);
  if (hit.does == SpellHitKind::Freeze) {
    hit.freezeSeconds = data::Positive(node, "freezeSeconds");
  } else if (node.Has("freezeSeconds")) {
    node.Child("freezeSeconds").Fail("only a freezing effect freezes");
  }
  return hit;
}

// Reads one template. The field name decides which parts are required and which are forbidden:
// lifetime for the fields in kFieldsWithLifetime, "projectile" for the fireball and the iceberg,
// "pieces" for the ice wall. Each rule works both ways, so a missing part fails just as a
// misplaced one does.
SpellEffectTemplate ReadEffect(const std::string& field, const engine::DataNode& node,
                               const engine::render::MaterialLibrary& materials) {
  node.RejectUnknown({"model", "poolSize", "scale", "lifetime", "hit", "projectile", "pieces"});
  SpellEffectTemplate effect;
  effect.field = field;
  effect.model = ModelData::FromData(node.Child("model"), materials);
  effect.poolSize = node.Get<int>("poolSize", 1, 100);
  effect.scale = data::Positive(node, "scale", effect.scale);
  // For the other fields effect.lifetime stays 0, which SpellEffect documents as "its spell
  // removes it".
  const bool needsLifetime = Contains(SpellBook::kFieldsWithLifetime, field);
  if (needsLifetime) {
    effect.lifetime = data::Positive(node, "lifetime");
  } else if (node.Has("lifetime")) {
    node.Child("lifetime").Fail("the spell removes this effect itself: no lifetime");
  }
  // Must come before the projectile part, which inspects effect.hit to make sure that a projectile
  // knocks down.
  if (const auto hit = node.Find("hit")) effect.hit = ReadHit(*hit);
  if (const auto projectile = node.Find("projectile")) {
    if (field != "fireBallPrefab" && field != "iceBergPrefab") projectile->Fail("only fireballs and icebergs fly");
    projectile->RejectUnknown({"delayBeforeDestroy"});
    effect.delayBeforeDestroy = data::Positive(*projectile, "delayBeforeDestroy");
    if (!effect.hit || effect.hit->does != SpellHitKind::KnockDown) {
      projectile->Fail("a projectile knocks down: give it a \"hit\" with \"does\": \"knockDown\"");
    }
  } else if (field == "fireBallPrefab" || field == "iceBergPrefab") {
    node.Fail("a projectile template needs \"projectile\"");
  }
  if (const auto pieces = node.Find("pieces")) {
    if (field != "iceWallPrefab") pieces->Fail("only the ice wall grows piece by piece");
    pieces->RejectUnknown({"count", "spacing", "model"});
    SpellPiecesData data;
    data.count = pieces->Get<int>("count", 1, 64);
    data.spacing = data::Positive(*pieces, "spacing");
    data.model = ModelData::FromData(pieces->Child("model"), materials);
    effect.pieces = std::move(data);
  } else if (field == "iceWallPrefab") {
    node.Fail("the ice wall needs \"pieces\" (its first child's pieces grow one by one)");
  }
  return effect;
}

// Checks in two directions: the first loop refuses names outside kEffectFields, the second refuses
// a file that leaves one of them out. The result follows the order of the file's members, not that
// of kEffectFields, so look templates up by field and not by position.
std::vector<SpellEffectTemplate> ReadEffects(const engine::DataNode& root,
                                             const engine::render::MaterialLibrary& materials) {
  if (!root.IsObject()) root.Fail("expected an object of effect templates by field, got " + std::string(root.KindName()));
  std::vector<SpellEffectTemplate> effects;
  for (const auto& [field, node] : root.Members()) {
    if (!Contains(SpellBook::kEffectFields, field)) {
      node.Fail(fmt::format("\"{}\" is no effect field (one of {})", field, fmt::join(SpellBook::kEffectFields, ", ")));
    }
    effects.push_back(ReadEffect(field, node, materials));
  }
  for (std::string_view field : SpellBook::kEffectFields) {
    const bool found =
        std::any_of(effects.begin(), effects.end(), [&](const SpellEffectTemplate& e) { return e.field == field; });
    if (!found) root.Fail(fmt::format("no template for \"{}\"", field));
  }
  return effects;
}

/// Every character's spell indices must be in the table.
void CheckAbilities(const engine::DataCache& data, const TeamCatalog& catalog, std::size_t tableSize) {
  for (const std::shared_ptr<const CharacterTemplate>& character : catalog.characters()) {
    for (std::size_t i = 0; i < character->availableSpells.size(); ++i) {
      const std::int32_t spell = character->availableSpells[i];
      // With 12 entries, 0 to 11 pass, while 12 and -1 both fail.
      if (spell >= 0 && static_cast<std::size_t>(spell) < tableSize) continue;
      // The character's document is opened only on failure, to give the error the exact path of
      // the bad array element.
      data::Document(data, "characters/" + character->name + ".json")
          .Child("abilities")
          .Child("availableSpells")
          .At(i)
          .Fail(fmt::format("spell {} is past the spell table ({} entries in spells.json)", spell, tableSize));
    }
  }
}

}  // namespace

// Linear search by exact name. The pointer leads into the effects vector, so it is valid only
// while the book lives and that vector is unchanged.
const SpellEffectTemplate* SpellBook::Effect(std::string_view field) const {
  for (const SpellEffectTemplate& effect : effects) {
    if (effect.field == field) return &effect;
  }
  return nullptr;
}

std::shared_ptr<const SpellBook> SpellBook::Load(const engine::DataCache& data,
                                                 const engine::render::MaterialLibrary& materials,
                                                 const TeamCatalog& catalog) {
  auto book = std::make_shared<SpellBook>();
  const engine::DataNode spells = data::Document(data, "spells.json");
  spells.RejectUnknown({"spellData", "handSigns", "spots"});
  book->spellData = ReadSpellData(spells.Child("spellData"));
  book->handSigns = ReadHandSigns(spells.Child("handSigns"));
  book->spots = ReadSpots(spells.Child("spots"));
  book->effects = ReadEffects(data::Document(data, "spell_effects.json"), materials);
  // Comes after the spell table is read, since the table's size is the limit for the indices.
  CheckAbilities(data, catalog, book->spellData.size());
  return book;
}

}  // namespace Korvath
