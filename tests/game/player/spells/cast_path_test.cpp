// The cast path from a finished combination to the spell operations: what is logged, which
// table entries cast, when the by-name call runs, the SpellCast event, and bad tables.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/core/error.h"
#include "engine/testing/log_capture.h"
#include "game/player/ability_controller.h"
#include "game/player/spell_anim.h"
#include "game/player/spell_book.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"
#include "tests/game/player/spells/spell_stage.h"

namespace Korvath {
namespace {

std::int32_t IndexOf(const SpellBook& book, std::string_view name) {
  for (std::size_t i = 0; i < book.spellData.size(); ++i) {
    if (book.spellData[i].name == name) return static_cast<std::int32_t>(i);
  }
  return -1;
}

struct Table {
  std::vector<glm::vec3> combinations;
  std::vector<const char*> spells;
};

struct CastCase {
  const char* name;
  Table table;
  glm::vec3 entered;
  /// Spells cast, in order.
  std::vector<std::string> cast;
};

class CastPath : public ::testing::TestWithParam<CastCase> {};

// The vector is logged first; every equal entry, in table order, raises SpellCast and logs
// "Called Spell = <name>"; the spells run on the next frame, never inside the cast; the charge
// empties whatever matched.
TEST_P(CastPath, CastsEveryEqualEntryInTableOrder) {
  const CastCase& c = GetParam();
  SpellStage stage;
  BaseCharacter& caster = stage.caster();
  auto& abilities = dynamic_cast<AbilityController&>(*caster.abilityController());
  abilities.combinationLists = c.table.combinations;
  abilities.availableSpells.clear();
  for (const char* spell : c.table.spells) abilities.availableSpells.push_back(IndexOf(stage.book(), spell));
  std::vector<std::string> raised;
  abilities.SpellCast.Add(&stage, [&](const std::string& name) { raised.push_back(name); });
  caster.teamManager()->MakeSoccerAction(SoccerAction::Pass);
  engine::testing::LogCapture log(stage.world().log());

  caster.CastSpell(c.entered);
  EXPECT_EQ(raised, c.cast);
  EXPECT_FLOAT_EQ(caster.teamManager()->PowerCharge(), 0.0f);
  EXPECT_EQ(stage.spells().projectileType, ProjectileType::None) << "nothing runs inside the cast";
  std::vector<std::string> expected{fmt::format("({:.2f}, {:.2f}, {:.2f})", c.entered.x, c.entered.y, c.entered.z)};
  for (const std::string& name : c.cast) expected.push_back("Called Spell = " + name);
  expected.push_back("PowerCast");
  std::vector<std::string> lines;
  for (const auto& line : log.lines()) lines.push_back(line.text);
  EXPECT_EQ(lines, expected);

  stage.harness().StepFrames(2);
  const ProjectileType last = c.cast.empty()               ? ProjectileType::None
                              : c.cast.back() == "IceWall" ? ProjectileType::Ice
                                                           : ProjectileType::Fire;
  EXPECT_EQ(stage.spells().projectileType, last);
}

const glm::vec3 k123(1, 2, 3);
const glm::vec3 k321(3, 2, 1);

INSTANTIATE_TEST_SUITE_P(
    Tables, CastPath,
    ::testing::Values(
        CastCase{"FirstOfTwo", {{k123, k321}, {"FireWall", "IceWall"}}, k123, {"FireWall"}},
        CastCase{"SecondOfTwo", {{k123, k321}, {"FireWall", "IceWall"}}, k321, {"IceWall"}},
        CastCase{"NoMatch", {{k123, k321}, {"FireWall", "IceWall"}}, glm::vec3(2, 2, 2), {}},
        CastCase{"SameCombinationTwice", {{k123, k123}, {"FireWall", "IceWall"}}, k123, {"FireWall", "IceWall"}},
        CastCase{"WithinTolerance", {{k123}, {"FireWall"}}, k123 + glm::vec3(0, 0, 1e-6f), {"FireWall"}}),
    [](const auto& param) { return std::string(param.param.name); });

// An entry past the spell table (or a list of spells shorter than the combinations) stops the
// cast at that entry: the earlier matches are cast, the later ones not examined.
TEST(CastPathErrors, AnIndexPastTheTableStopsAtThatEntry) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> combinations;
    std::vector<std::int32_t> spells;
  };
  SpellStage stage;
  const std::int32_t wall = IndexOf(stage.book(), "FireWall");
  const std::int32_t past = static_cast<std::int32_t>(stage.book().spellData.size());
  for (const Case& c :
       {Case{"PastTheTable", {k123, k123, k123}, {wall, past, wall}},
        Case{"Negative", {k123, k123, k123}, {wall, -1, wall}}, Case{"ShortSpellList", {k123, k123}, {wall}}}) {
    SCOPED_TRACE(c.name);
    auto& abilities = dynamic_cast<AbilityController&>(*stage.caster().abilityController());
    abilities.combinationLists = c.combinations;
    abilities.availableSpells = c.spells;
    int raised = 0;
    abilities.SpellCast.Add(&raised, [&](const std::string&) { ++raised; });
    EXPECT_THROW(abilities.Cast(k123, &stage.caster()), engine::ArgumentOutOfRange);
    EXPECT_EQ(raised, 1);
    abilities.SpellCast.Remove(&raised);
  }
}

}  // namespace
}  // namespace Korvath
