// The autopilot's powers: which combination it goes for (CastPicker), and casts entered through
// the real power button and hand-sign panel in play, by the human side only.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/testing/harness.h"
#include "game/core/a_ability_controller.h"
#include "game/match/game.h"
#include "game/player/ability_controller.h"
#include "game/player/spell_dictionary.h"
#include "game/scene/autopilot.h"
#include "game/scene/autopilot_casting.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"
#include "tests/game/scene_support/scene_fixture.h"

namespace Korvath {
namespace {

/// A spell table of the twelve names in kSpellNames order, and a caster knowing `spells` (by
/// table index; an index past the table stays in, as bad scene data would) for the orderings
/// of 1, 2, 3 in order.
struct PickerScene {
  engine::testing::Harness harness;
  SpellDictionary* table = nullptr;
  AbilityController* abilities = nullptr;

  explicit PickerScene(const std::vector<std::int32_t>& spells) {
    engine::GameObject& object = harness.world().CreateObject("Caster");
    table = &object.AddComponentWith<SpellDictionary>([](SpellDictionary& t) {
      for (std::string_view name : kSpellNames) t.spellData.push_back({std::string(name), std::string(name), ""});
      t.spellData.push_back({"odd", "NoSuchSpell", ""});  // index 12: a name with no spell
    });
    abilities = &object.AddComponentWith<AbilityController>([&](AbilityController& a) {
      const glm::vec3 orders[] = {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}};
      for (std::size_t i = 0; i < spells.size(); ++i) {
        a.combinationLists.push_back(orders[i % 6]);
        a.availableSpells.push_back(spells[i]);
      }
    });
  }
};

std::int32_t Index(std::string_view name) { return static_cast<std::int32_t>(*CastPicker::SpellIndex(name)); }

CastPicker::Worth WorthOf(std::initializer_list<std::string_view> names) {
  CastPicker::Worth worth{};
  for (std::string_view name : names) worth[*CastPicker::SpellIndex(name)] = 1;
  return worth;
}

TEST(CastPicker, PicksOnlyKnownSpellsWorthCastingNow) {
  const PickerScene scene({Index("IceWall"), Index("FireBall"), Index("IceFreeze"), Index("ElectricStrike")});
  engine::Random random(3);
  const CastPicker picker;
  struct Case {
    CastPicker::Worth worth;
    std::set<std::string_view> possible;
  };
  const Case cases[] = {
      {WorthOf({}), {}},
      {WorthOf({"IceCube", "FireDash"}), {}},  // worth it, but the caster does not know them
      {WorthOf({"FireBall", "IceCube"}), {"FireBall"}},
      {WorthOf({"IceWall", "FireBall", "IceFreeze", "ElectricStrike"}),
       {"IceWall", "FireBall", "IceFreeze", "ElectricStrike"}},
  };
  for (std::size_t c = 0; c < std::size(cases); ++c) {
    SCOPED_TRACE(c);
    std::set<std::string_view> picked;
    for (int i = 0; i < 40; ++i) {
      const std::optional<CastPick> pick = picker.Pick(*scene.abilities, *scene.table, cases[c].worth, random);
      if (pick) picked.insert(kSpellNames[pick->spell]);
    }
    EXPECT_EQ(picked, cases[c].possible);
  }
}

// Among the least cast, the spell the moment suits best comes first; a spell cast fewer times
// still comes before it.
TEST(CastPicker, AmongTheLeastCastTheBestSuitedComesFirst) {
  const PickerScene scene({Index("FireBall"), Index("IceFreeze"), Index("FireJump")});
  engine::Random random(5);
  CastPicker picker;
  CastPicker::Worth worth{};
  worth[*CastPicker::SpellIndex("FireBall")] = 2;
  worth[*CastPicker::SpellIndex("IceFreeze")] = 3;
  worth[*CastPicker::SpellIndex("FireJump")] = 1;
  const char* expected[] = {"IceFreeze", "FireBall", "FireJump", "IceFreeze"};
  for (const char* name : expected) {
    const std::optional<CastPick> pick = picker.Pick(*scene.abilities, *scene.table, worth, random);
    ASSERT_TRUE(pick);
    EXPECT_EQ(kSpellNames[pick->spell], name);
    picker.Cast(*pick);
  }
}

TEST(CastPicker, TheLeastCastSpellComesNextSoEveryKnownSpellComesUp) {
  // Bad entries (an index past the table, a name that is no spell) are never picked.
  const PickerScene scene({Index("FireWall"), 99, Index("IceCube"), 12, Index("FireDash"), Index("ElectricBall")});
  engine::Random random(11);
  CastPicker picker;
  CastPicker::Worth all;
  all.fill(1);
  std::map<std::string_view, int> casts;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 4; ++i) {
      const std::optional<CastPick> pick = picker.Pick(*scene.abilities, *scene.table, all, random);
      ASSERT_TRUE(pick);
      ++casts[kSpellNames[pick->spell]];
      picker.Cast(*pick);
    }
    for (const auto& [name, count] : casts) EXPECT_EQ(count, round + 1) << name;
  }
  EXPECT_EQ(casts.size(), 4u);
  // The signs are those of the picked entry: FireDash is the fifth entry, (3, 1, 2).
  picker.Reset();
  bool found = false;
  for (int i = 0; i < 4 && !found; ++i) {
    const std::optional<CastPick> pick = picker.Pick(*scene.abilities, *scene.table, all, random);
    ASSERT_TRUE(pick);
    picker.Cast(*pick);
    if (kSpellNames[pick->spell] != "FireDash") continue;
    found = true;
    EXPECT_EQ(pick->signs, (std::array<int, 3>{3, 1, 2}));
  }
  EXPECT_TRUE(found);
}

TEST(Autopilot, CastsThroughThePowerButtonAndTheHandSignPanelForTheHumanSideOnly) {
  SceneFixture f;
  AutopilotSettings settings;
  settings.castChance = 1.0f;
  Autopilot& pilot = Autopilot::Attach(f.world(), f.scene(), settings);
  pilot.Reseed(7);
  f.Start();
  std::map<TeamSide, std::multiset<std::string>> cast;
  for (TeamSide side : {TeamSide::Player, TeamSide::Enemy}) {
    for (const engine::Ref<BaseCharacter>& ref : f.team(side).characters()) {
      ref->abilityController()->SpellCast.Add(
          &pilot,
          std::function<void(const std::string&)>([&cast, side](const std::string& name) { cast[side].insert(name); }));
    }
  }
  const double end = f.world().time().realtimeSinceStartup() + 400.0;
  while (pilot.taps().casts < 4 && f.world().time().realtimeSinceStartup() < end &&
         f.game().state() != AGame::States::Win && f.game().state() != AGame::States::Lose) {
    f.harness().StepFrames(1);
  }
  const Autopilot::Taps& taps = pilot.taps();
  ASSERT_GE(taps.casts, 4) << "power taps " << taps.power << ", signs " << taps.signs;
  EXPECT_GE(taps.signs, 3 * taps.casts);
  EXPECT_GE(cast[TeamSide::Player].size(), static_cast<std::size_t>(taps.casts));
  EXPECT_TRUE(cast[TeamSide::Enemy].empty());
  EXPECT_GE(std::set<std::string>(cast[TeamSide::Player].begin(), cast[TeamSide::Player].end()).size(), 2u)
      << "the autopilot varies its casts";
  EXPECT_EQ(f.errorCount(), 0u) << f.ErrorText();
}

}  // namespace
}  // namespace Korvath
