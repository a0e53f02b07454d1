/*
 * Builds a catalog of team records from parsed JSON documents, then answers lookups by name with
 * linear scans over the finished lists. A short-lived reader holds the half-built catalog and
 * appends a record to it once that record has passed its checks. Teams come last, because the
 * names they contain are resolved by searching the lists filled before them. Resolved records are
 * shared by pointer, so two teams naming one formation hold the same object. A failed check throws
 * out of the load, so callers never receive a partial catalog.
 */
#include "game/core/team_catalog.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>

#include "engine/core/error.h"
#include "engine/render/material_library.h"
#include "engine/resources/data_cache.h"
#include "engine/resources/data_node.h"
#include "engine/resources/data_vectors.h"
#include "game/core/data_checks.h"
#include "game/core/enum_names.h"

namespace Korvath {

namespace {

// Maps the "kind" text of a character file to its enum value. A new kind needs a row here and a
// larger array count before data can name it.
constexpr std::array<engine::EnumName<CharacterKind>, 2> kCharacterKindNames{{
    {"BaseCharacter", CharacterKind::BaseCharacter},
    {"CharacterWood", CharacterKind::CharacterWood},
}};

// Returns a copy of the first matching pointer, so the caller shares ownership of the record. An
// empty list gives null, just as an unknown name does.
template <class T>
std::shared_ptr<const T> FindByName(const std::vector<std::shared_ptr<const T>>& records, std::string_view name) {
  for (const auto& record : records) {
    if (record->name == name) return record;
  }
  return nullptr;
}

// Returns a reference to the pointer stored in the list, so it repeats the scan instead of calling
// FindByName, whose result is a temporary. The reference lasts only as long as the list keeps that
// element in place.
template <class T>
const std::shared_ptr<const T>& GetByName(const std::vector<std::shared_ptr<const T>>& records, std::string_view name,
                                          std::string_view table) {
  for (const auto& record : records) {
    if (record->name == name) return record;
  }
  throw engine::MissingKey(std::string(name), table);
}

/// Three spots indexed by role; the side's own half is checked for defence spots only (attack
/// spots run into the other half).
std::array<glm::vec3, 3> ReadSpots(const engine::DataNode& formation, std::string_view key, TeamSide side,
                                   bool ownHalf) {
  const engine::DataNode spots = formation.Child(key);
  if (!spots.IsArray())
    spots.Fail("expected an array of 3 positions (Left, Center, Right), got " + std::string(spots.KindName()));
  // Exactly three entries are required before the loop, which reads positions 0 to 2 by role
  // value.
  spots.RequireSize(3, 3);
  std::array<glm::vec3, 3> positions{};
  for (std::size_t role = 0; role < 3; ++role) {
    const engine::DataNode spot = spots.At(role);
    positions[role] = engine::AsVec3(spot);
    const float z = positions[role].z;
    // The centre line belongs to both halves: z = 0 passes for either side, while z = 0.5 fails
    // for Player and z = -0.5 fails for Enemy.
    if (ownHalf && (side == TeamSide::Player ? z > 0.0f : z < 0.0f)) {
      // Element 2 of the spot is its z value, so the error path points at the offending number and
      // not at the whole position.
      spot.At(2).Fail(fmt::format("a {} formation stands on its own half (z {} 0), got {}", ToString(side),
                                  side == TeamSide::Player ? "<=" : ">=", z));
    }
  }
  return positions;
}

}  // namespace

// Fills the catalog's private lists through friendship. It stores references only, so the catalog,
// data and materials must outlive it, and its read methods depend on call order: ReadTeam searches
// what the others have added.
class TeamCatalogReader {
 public:
  TeamCatalogReader(TeamCatalog& catalog, const engine::DataCache& data,
                    const engine::render::MaterialLibrary& materials)
      : _catalog(catalog), _data(data), _materials(materials) {}

  void ReadFormations(std::string_view file) {
    const engine::DataNode root = data::Document(_data, file);
    if (!root.IsObject()) root.Fail("expected an object of formations by name, got " + std::string(root.KindName()));
    for (const auto& [name, node] : root.Members()) {
      node.RejectUnknown({"side", "defenseSpotPositions", "attackSpotPositions"});
      auto formation = std::make_shared<TeamFormation>();
      formation->name = name;
      // The side has to be known before the spots are read, since it decides which sign of z the
      // defence spots may have.
      formation->half = node.Child("side").AsEnum(kPlayingSideNames);
      formation->defenseSpotPositions = ReadSpots(node, "defenseSpotPositions", formation->half, true);
      formation->attackSpotPositions = ReadSpots(node, "attackSpotPositions", formation->half, false);
      // The pointer becomes pointer-to-const as it enters the list, so all fields must be filled
      // before this step.
      _catalog._formations.push_back(std::move(formation));
    }
  }

  void ReadStatistics(std::string_view file) {
    const engine::DataNode root = data::Document(_data, file);
    if (!root.IsObject()) root.Fail("expected an object of statistics by name, got " + std::string(root.KindName()));
    for (const auto& [name, node] : root.Members()) {
      node.RejectUnknown({"speedWithBall", "speedNormal"});
      auto statistics = std::make_shared<TeamStatistics>();
      statistics->name = name;
      // The lower bound of 1 rejects zero and negative speeds, as neither would move a character
      // forward.
      statistics->speedWithBall = node.Get<std::int32_t>("speedWithBall", 1, 1000000);
      statistics->speedNormal = node.Get<std::int32_t>("speedNormal", 1, 1000000);
      _catalog._statistics.push_back(std::move(statistics));
    }
  }

  void ReadCharacter(const std::string& name) {
    const engine::DataNode root = data::Document(_data, "characters/" + name + ".json");
    root.RejectUnknown({"kind", "model", "body", "ballContainer", "zones", "shootForce", "speedRotation",
                        "blinkIntensity", "animatorController", "abilities"});
    auto character = std::make_shared<CharacterTemplate>();
    // The name comes from the file stem, not from the document; a "name" key inside the file would
    // be rejected as unknown.
    character->name = name;
    character->kind = root.Child("kind").AsEnum(kCharacterKindNames);
    character->model = ModelData::FromData(root.Child("model"), _materials);

    const engine::DataNode body = root.Child("body");
    body.RejectUnknown({"radius", "height", "mass", "drag", "angularDrag", "friction"});
    character->capsuleRadius = data::Positive(body, "radius");
    character->capsuleHeight = data::Positive(body, "height");
    // The two end caps alone take up twice the radius, so a smaller height would leave a negative
    // middle section. With radius 0.5, height 1.0 passes as a plain sphere and 0.9 fails.
    if (character->capsuleHeight < 2.0f * character->capsuleRadius) {
      body.Child("height").Fail(fmt::format("a capsule is at least twice its radius tall ({}), got {}",
                                            2.0f * character->capsuleRadius, character->capsuleHeight));
    }
    character->mass = data::Positive(body, "mass");
    // Drag must be above zero because top speed is acceleration divided by drag: a speed of 20
    // with drag 4 settles at 5 metres per second.
    character->drag = data::Positive(body, "drag");
    // The value passed in is the one CharacterTemplate declares, which keeps the default in a
    // single place.
    character->angularDrag = data::NonNegative(body, "angularDrag", character->angularDrag);
    character->friction = data::NonNegative(body, "friction", character->friction);

    character->ballContainer = data::Vec3(root, "ballContainer", character->ballContainer);
    const engine::DataNode zones = root.Child("zones");
    zones.RejectUnknown({"InContact", "InRange"});
    character->inContact = ReadZone(zones.Child("InContact"));
    character->inRange = ReadZone(zones.Child("InRange"));

    character->shootForce = data::Positive(root, "shootForce", character->shootForce);
    character->speedRotation = data::Positive(root, "speedRotation", character->speedRotation);
    character->blinkIntensity = data::Positive(root, "blinkIntensity");
    const engine::DataNode controller = root.Child("animatorController");
    character->animatorController = controller.As<std::string>();
    // Only the file's presence in the data folder is tested here; its contents are not read.
    if (!_data.Find(character->animatorController)) {
      controller.Fail("no animator controller file \"" + character->animatorController + "\" in the data folder");
    }
    // Without this section both ability lists stay empty, which still satisfies the rule that
    // their lengths are equal.
    if (const auto abilities = root.Find("abilities")) ReadAbilities(*abilities, *character);
    _catalog._characters.push_back(std::move(character));
  }

  void ReadTeam(const std::string& name) {
    const engine::DataNode root = data::Document(_data, "teams/" + name + ".json");
    root.RejectUnknown({"teamColor", "teamFormation", "teamStatistics", "characterCenterPrefab", "characterLeftPrefab",
                        "characterRightPrefab"});
    auto team = std::make_shared<TeamMainData>();
    team->name = name;
    team->teamColor = root.Child("teamColor").AsEnum(kTeamColorNames);
    // Each reference is looked up in a list that must already be complete. One character template
    // may fill several roles, in which case the fields share the same object.
    team->teamFormation = Reference(root, "teamFormation", _catalog._formations, "formation");
    team->teamStatistics = Reference(root, "teamStatistics", _catalog._statistics, "statistics");
    team->characterCenterPrefab = Reference(root, "characterCenterPrefab", _catalog._characters, "character template");
    team->characterLeftPrefab = Reference(root, "characterLeftPrefab", _catalog._characters, "character template");
    team->characterRightPrefab = Reference(root, "characterRightPrefab", _catalog._characters, "character template");
    _catalog._teams.push_back(std::move(team));
  }

 private:
  /// Two parallel lists: combinations of three whole sign numbers, and spell indices >= 0 (the
  /// spell table checks that they exist).
  static void ReadAbilities(const engine::DataNode& node, CharacterTemplate& character) {
    // Pairs the lists by position: combination k casts spell k. Each list is read completely
    // before the lengths are compared, so a malformed entry is reported ahead of a length
    // mismatch.
    node.RejectUnknown({"combinationLists", "availableSpells"});
    const engine::DataNode combinations = node.Child("combinationLists");
    const engine::DataNode spells = node.Child("availableSpells");
    if (!combinations.IsArray()) combinations.Fail("expected an array of combinations, got " + std::string(combinations.KindName()));
    if (!spells.IsArray()) spells.Fail("expected an array of spell indices, got " + std::string(spells.KindName()));
    for (const engine::DataNode& combination : combinations.Items()) {
      if (!combination.IsArray()) combination.Fail("expected three sign numbers, got " + std::string(combination.KindName()));
      combination.RequireSize(3, 3);
      glm::vec3 signs(0.0f);
      // Reading as integers makes fractions an error, although the signs are stored as floats. An
      // entry [1, 2, 3] becomes x = 1, y = 2, z = 3.
      for (std::size_t k = 0; k < 3; ++k) signs[static_cast<glm::length_t>(k)] = static_cast<float>(combination.At(k).As<std::int32_t>());
      character.combinationLists.push_back(signs);
    }
    for (const engine::DataNode& spell : spells.Items()) {
      character.availableSpells.push_back(spell.RequireRange<std::int32_t>(0, 1000000).As<std::int32_t>());
    }
    const std::size_t nc = character.combinationLists.size();
    const std::size_t ns = character.availableSpells.size();
    // The shorter length is also the index of the first unpaired entry in the longer list. With 3
    // combinations and 2 spells, the error points at combination 2, which exists because 3 > 2.
    if (nc > ns) combinations.At(ns).Fail(fmt::format("combination {} has no spell: availableSpells has {} entries for {} combinations", ns, ns, nc));
    if (ns > nc) spells.At(nc).Fail(fmt::format("spell {} has no combination: combinationLists has {} entries for {} spells", nc, nc, ns));
  }

  static DetectionZoneData ReadZone(const engine::DataNode& node) {
    node.RejectUnknown({"center", "radius"});
    DetectionZoneData zone;
    zone.center = data::Vec3(node, "center", zone.center);
    zone.radius = data::Positive(node, "radius");
    return zone;
  }

  // Resolves a name held in the document to a shared record. On failure it lists the names loaded
  // so far, so a typing mistake can be spotted from the message.
  template <class T>
  static std::shared_ptr<const T> Reference(const engine::DataNode& root, std::string_view key,
                                            const std::vector<std::shared_ptr<const T>>& records,
                                            std::string_view what) {
    const engine::DataNode node = root.Child(key);
    const std::string name = node.As<std::string>();
    if (auto record = FindByName(records, name)) return record;
    std::vector<std::string_view> known;
    for (const auto& record : records) known.push_back(record->name);
    // No return follows, so this function relies on Fail always throwing.
    node.Fail(fmt::format("no {} named \"{}\" (known: {})", what, name, fmt::join(known, ", ")));
  }

  TeamCatalog& _catalog;
  const engine::DataCache& _data;
  const engine::render::MaterialLibrary& _materials;
};

// Keeps no handle to the cache it loads; the catalog stores the root folder as its own path value.
std::shared_ptr<const TeamCatalog> TeamCatalog::Load(const std::filesystem::path& dataDir,
                                                     const engine::render::MaterialLibrary& materials) {
  return Load(*engine::DataCache::LoadFolder(dataDir), materials);
}

std::shared_ptr<const TeamCatalog> TeamCatalog::Load(const engine::DataCache& data,
                                                     const engine::render::MaterialLibrary& materials) {
  // The constructor is private, which std::make_shared cannot reach, so the object is created with
  // new inside this member.
  std::shared_ptr<TeamCatalog> catalog(new TeamCatalog());
  catalog->_dataDir = data.root();
  TeamCatalogReader reader(*catalog, data, materials);
  // The first three kinds of record do not refer to one another, so their relative order is free.
  // Moving teams ahead of any of them would make valid references fail as unknown.
  reader.ReadFormations("formations.json");
  reader.ReadStatistics("statistics.json");
  for (const std::string& name : data::Stems(data, "characters")) reader.ReadCharacter(name);
  for (const std::string& name : data::Stems(data, "teams")) reader.ReadTeam(name);
  return catalog;
}

std::shared_ptr<const TeamMainData> TeamCatalog::FindTeam(std::string_view name) const {
  return FindByName(_teams, name);
}

std::shared_ptr<const CharacterTemplate> TeamCatalog::FindCharacter(std::string_view name) const {
  return FindByName(_characters, name);
}

// The reference points into this catalog's own list. Copy the shared pointer if the record must
// outlive the catalog.
const std::shared_ptr<const TeamMainData>& TeamCatalog::Team(std::string_view name) const {
  return GetByName(_teams, name, "team records");
}

const std::shared_ptr<const CharacterTemplate>& TeamCatalog::Character(std::string_view name) const {
  return GetByName(_characters, name, "character templates");
}

}  // namespace Korvath
