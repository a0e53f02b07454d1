// Bad spell tables are refused when the data loads, naming the file and the entry: a spell name
// that is none of the twelve, a character's spell index past the table or negative, and a list
// of spells of another length than its list of combinations.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/render/material_library.h"
#include "engine/resources/data_cache.h"
#include "engine/resources/data_error.h"
#include "engine/testing/temp_dir.h"
#include "game/core/designer_data.h"
#include "game/player/spell_book.h"
#include "tests/game/support/match_fixture.h"

namespace Korvath {
namespace {

using Json = nlohmann::ordered_json;

struct BadTable {
  const char* name;
  const char* file;
  std::function<void(Json&)> edit;
  const char* path;
  const char* problem;
};

class SpellTableLoad : public ::testing::TestWithParam<BadTable> {};

// A copy of the shipped data folder with one file edited: the load throws a DataError naming
// that file, the JSON path of the entry and what is wrong with it.
TEST_P(SpellTableLoad, RefusesTheBadEntryNamingFileAndIndex) {
  const BadTable& c = GetParam();
  engine::testing::TempDir dir;
  std::filesystem::copy(MatchFixture::ShippedDataDir(), dir.path(), std::filesystem::copy_options::recursive);
  Json document = Json::parse(std::ifstream(dir / c.file));
  c.edit(document);
  dir.Write(c.file, document.dump(2));

  try {
    const auto cache = engine::DataCache::LoadFolder(dir.path());
    engine::render::MaterialLibrary materials;
    const DesignerData designer = DesignerData::Load(*cache, materials);
    SpellBook::Load(*cache, materials, *designer.teams);
    FAIL() << "loaded";
  } catch (const engine::DataError& error) {
    EXPECT_NE(error.file().find(c.file), std::string::npos) << error.what();
    EXPECT_EQ(error.path(), c.path) << error.what();
    EXPECT_NE(error.problem().find(c.problem), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, SpellTableLoad,
                         ::testing::Values(BadTable{"NameOfNoSpell", "spells.json",
                                                    [](Json& d) { d["spellData"][3]["name"] = "FireBolt"; },
                                                    "$.spellData[3].name", "\"FireBolt\" is not a spell"},
                                           BadTable{"IndexPastTheTable", "characters/Kappa.json",
                                                    [](Json& d) { d["abilities"]["availableSpells"][2] = 12; },
                                                    "$.abilities.availableSpells[2]", "past the spell table"},
                                           BadTable{"NegativeIndex", "characters/Kappa.json",
                                                    [](Json& d) { d["abilities"]["availableSpells"][0] = -1; },
                                                    "$.abilities.availableSpells[0]", ""},
                                           BadTable{"FewerSpellsThanCombinations", "characters/Kappa.json",
                                                    [](Json& d) { d["abilities"]["availableSpells"].erase(5); },
                                                    "$.abilities.combinationLists[5]", "has no spell"},
                                           BadTable{"MoreSpellsThanCombinations", "characters/Kappa.json",
                                                    [](Json& d) { d["abilities"]["combinationLists"].erase(5); },
                                                    "$.abilities.availableSpells[5]", "has no combination"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace Korvath
