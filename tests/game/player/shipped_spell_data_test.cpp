// The shipped spell tables: what every character template casts with the casting panel's three
// hand signs, and what the human side knows together.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/render/material_library.h"
#include "engine/resources/data_cache.h"
#include "engine/resources/data_node.h"
#include "engine/resources/json_file.h"
#include "game/core/designer_data.h"
#include "game/core/team_catalog.h"
#include "game/player/ability_controller.h"
#include "game/player/spell_book.h"

namespace Korvath {
namespace {

const std::filesystem::path kData = SHURIKEN_DATA_DIR;

// The members depend on their order: the designer data loads with the materials, and the book
// needs both. Moving one above what it uses would read an object that is not constructed yet.
struct ShippedSpells {
  engine::render::MaterialLibrary materials;
  DesignerData designer = DesignerData::Load(kData, materials);
  std::shared_ptr<const SpellBook> book =
      SpellBook::Load(*engine::DataCache::LoadFolder(kData), materials, *designer.teams);

  /// The spell names `character` casts with `combination` (every matching entry, in order).
  std::vector<std::string> Casts(const CharacterTemplate& character, const glm::vec3& combination) const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < character.combinationLists.size(); ++i) {
      // Combinations and spells are parallel lists: entry i of one belongs to entry i of the
      // other, and the spell number then indexes the book. The checked lookups throw if the spell
      // list is shorter or a number lies outside the book.
      if (!AbilityController::compareVector3(character.combinationLists[i], combination)) continue;
      names.push_back(book->spellData.at(static_cast<std::size_t>(character.availableSpells.at(i))).name);
    }
    return names;
  }
  // Being a set, it ignores order and repeats, so two characters listing the same spells
  // differently still compare equal.
  std::set<std::string> SpellSet(const CharacterTemplate& character) const {
    std::set<std::string> names;
    for (const std::int32_t spell : character.availableSpells) {
      names.insert(book->spellData.at(static_cast<std::size_t>(spell)).name);
    }
    return names;
  }
};

bool IsSpellName(const std::string& name) {
  return std::find(kSpellNames.begin(), kSpellNames.end(), name) != kSpellNames.end();
}

TEST(ShippedSpellData, EveryOrderingOfThePanelsSignsCastsASpellForEveryCharacter) {
  const ShippedSpells shipped;
  std::array<int, 3> signs = shipped.book->handSigns;
  // next_permutation stops after the last ordering in ascending sequence, so starting from
  // anything but the sorted signs would skip some.
  std::sort(signs.begin(), signs.end());
  // Without this an empty catalog would pass, since the loop would check nothing.
  ASSERT_FALSE(shipped.designer.teams->characters().empty());
  for (const auto& character : shipped.designer.teams->characters()) {
    int orderings = 0;
    std::array<int, 3> order = signs;
    do {
      ++orderings;
      const glm::vec3 combination(order[0], order[1], order[2]);
      SCOPED_TRACE(character->name + " " + std::to_string(order[0]) + std::to_string(order[1]) +
                   std::to_string(order[2]));
      const std::vector<std::string> casts = shipped.Casts(*character, combination);
      ASSERT_FALSE(casts.empty());
      for (const std::string& name : casts) EXPECT_TRUE(IsSpellName(name)) << name;
    } while (std::next_permutation(order.begin(), order.end()));
    // Three different signs give 3 x 2 x 1 = 6 orderings. If two were equal only 3 would come out,
    // so this also proves the panel's signs distinct.
    EXPECT_EQ(orderings, 6);
  }
}

TEST(ShippedSpellData, NoTwoCharactersShareTheirSpellSet) {
  const ShippedSpells shipped;
  std::map<std::set<std::string>, std::string> owners;
  for (const auto& character : shipped.designer.teams->characters()) {
    // An insertion that fails leaves the earlier entry in place, so `at` names the character that
    // already owns the set.
    const auto [at, fresh] = owners.emplace(shipped.SpellSet(*character), character->name);
    EXPECT_TRUE(fresh) << character->name << " knows the same spells as " << at->second;
  }
}

TEST(ShippedSpellData, TheHumanSidesThreeCharactersKnowAllTwelveSpells) {
  const ShippedSpells shipped;
  // The human team comes from the shipped match settings, so choosing another team there changes
  // which three characters are tested.
  const std::string team = engine::LoadJsonFile(kData / "match.json").Root().Get<std::string>("playerTeam");
  const TeamMainData& record = *shipped.designer.teams->Team(team);
  std::set<std::string> known;
  for (const auto& character :
       {record.characterLeftPrefab, record.characterCenterPrefab, record.characterRightPrefab}) {
    ASSERT_TRUE(character);
    const std::set<std::string> own = shipped.SpellSet(*character);
    known.insert(own.begin(), own.end());
  }
  // Equality works both ways: a spell nobody on the team knows fails, and so does a known name
  // missing from the official list.
  EXPECT_EQ(known, std::set<std::string>(kSpellNames.begin(), kSpellNames.end())) << team;
}

}  // namespace
}  // namespace Korvath
