// The stand-alone hand-sign bench: a display character, its own spell effects and spell table,
// no game object, player controller or teams. Entering signs slows time, three signs fire the
// matching spells half a second later, and every spell runs without a match around it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/material_library.h"
#include "engine/resources/data_cache.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "game/core/designer_data.h"
#include "game/core/kx_behaviour.h"
#include "game/player/spell_anim.h"
#include "game/player/spell_book.h"
#include "game/player/test_buttons.h"
#include "game/scene/spell_bench_builder.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"

namespace Korvath {
namespace {

const std::filesystem::path kData = SHURIKEN_DATA_DIR;

class SpellBenchTest : public ::testing::Test {
 protected:
  SpellBenchTest() {
    engine::render::MaterialLibrary& materials = world().Get<engine::render::MaterialLibrary>();
    designer = DesignerData::Load(kData, materials);
    book = SpellBook::Load(*engine::DataCache::LoadFolder(kData), materials, *designer.teams);
    bench = SpellBenchBuilder::Build(world(), book, *designer.teams, "Tengu", kData);
    harness.StepFrames(1);
  }

  engine::World& world() { return harness.world(); }
  TestButtons& buttons() const { return *bench.bench; }
  engine::Animator& animator() const { return *buttons().playerAnimator; }
  bool Shown(const engine::Ref<engine::GameObject>& object) const { return object->activeInHierarchy(); }
  std::int32_t SpellIndex(std::string_view name) const {
    for (std::size_t i = 0; i < book->spellData.size(); ++i) {
      if (book->spellData[i].name == name) return static_cast<std::int32_t>(i);
    }
    throw engine::MissingKey(std::string(name), "spell table");
  }
  void EnterSigns(std::initializer_list<int> signs) const {
    for (int sign : signs) bench.signs[static_cast<std::size_t>(sign - 1)]->Click();
  }

  engine::testing::Harness harness;
  DesignerData designer;
  std::shared_ptr<const SpellBook> book;
  SpellBench bench;
};

TEST_F(SpellBenchTest, TheBenchStandsAloneAndAnEntrySlowsTimeInScaledTime) {
  EXPECT_EQ(buttons().TryGet<KXBehaviour>(RegistryEntry::GAME), nullptr);
  EXPECT_EQ(buttons().TryGet<KXBehaviour>(RegistryEntry::PLAYER), nullptr);
  EXPECT_EQ(world().FindObjectOfType<TeamManager>(true), nullptr);
  EXPECT_TRUE(Shown(buttons().combinationObject));
  EXPECT_TRUE(Shown(buttons().normalCombination));
  EXPECT_FALSE(Shown(buttons().triggerCombination));
  EXPECT_EQ(buttons().camCombination->priority, TestButtons::kIdlePriority);

  bench.launch->Click();
  EXPECT_FALSE(Shown(buttons().normalCombination));
  EXPECT_TRUE(Shown(buttons().triggerCombination));
  EXPECT_EQ(buttons().camCombination->priority, TestButtons::kEnteringPriority);
  EXPECT_FLOAT_EQ(animator().speed(), TestButtons::kEntryAnimationSpeed);
  // The 1 s tween to 0.1 advances with the scale it lowers: one real second is not enough.
  harness.StepSeconds(TestButtons::kTimeTweenSeconds + 0.05f);
  EXPECT_GT(world().time().wantedTimeScale(), TestButtons::kSlowTimeScale + 0.01f);
  EXPECT_LT(world().time().wantedTimeScale(), 1.0f);
  EXPECT_TRUE(harness.StepUntil([&] { return world().time().wantedTimeScale() <= TestButtons::kSlowTimeScale; }, 2000));

  EnterSigns({3, 1, 2});  // back to idle at once
  EXPECT_TRUE(Shown(buttons().normalCombination));
  EXPECT_FALSE(Shown(buttons().triggerCombination));
  EXPECT_EQ(buttons().camCombination->priority, TestButtons::kIdlePriority);
  EXPECT_FLOAT_EQ(animator().speed(), 1.0f);
  EXPECT_TRUE(harness.StepUntil([&] { return world().time().wantedTimeScale() >= 1.0f; }, 2000));
}

TEST_F(SpellBenchTest, MatchingSpellsFireHalfASecondLaterAndAFourthSignIsRecordedThenCleared) {
  // Two entries for the same combination: both fire. The aura of ElectricSpeed shows each cast.
  const std::int32_t speed = SpellIndex("ElectricSpeed");
  buttons().combinationLists = {{2, 1, 3}, {1, 2, 3}, {2, 1, 3}};
  buttons().availableSpells = {speed, SpellIndex("FireWall"), speed};
  bench.launch->Click();
  EnterSigns({2, 1});
  bench.signs[1]->Click();  // sign 2 again: greyed out, no tap
  EXPECT_EQ(buttons().jutsuList, (std::vector<int>{2, 1}));
  EnterSigns({3});
  buttons().Jutsu(1);  // a scene binding can still enter a fourth sign during the wait
  EXPECT_EQ(buttons().jutsuList, (std::vector<int>{2, 1, 3, 1}));
  EXPECT_FALSE(bench.signs[0]->interactable);

  harness.StepSeconds(TestButtons::kCastDelay * 0.8f);
  EXPECT_EQ(bench.spellAnim->liveEffects(), 0u);
  harness.StepSeconds(TestButtons::kCastDelay * 0.4f + 0.05f);
  EXPECT_EQ(bench.spellAnim->liveEffects(), 2u);  // (2, 1, 3) twice; the fourth sign started no check
  EXPECT_TRUE(buttons().jutsuList.empty());
  for (engine::ui::Button* sign : bench.signs) EXPECT_TRUE(sign->interactable);
  EXPECT_EQ(world().errors().count(), 0u);
}

TEST_F(SpellBenchTest, ABadSpellIndexAtAMatchStopsTheCastAndLeavesTheButtonsAsTheyAre) {
  struct Case {
    std::vector<glm::vec3> combinations;
    std::vector<std::int32_t> spells;
    std::size_t effects;  // cast before the error
    bool fails;
  };
  const std::int32_t speed = SpellIndex("ElectricSpeed");
  const Case cases[] = {
      {{{1, 2, 3}}, {99}, 0, true},                     // past the table
      {{{1, 2, 3}}, {-1}, 0, true},                     // negative
      {{{1, 2, 3}, {1, 2, 3}}, {speed}, 1, true},       // fewer spells than combinations
      {{{3, 2, 1}, {1, 2, 3}}, {99, speed}, 1, false},  // a bad entry that does not match is not examined
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spells.front());
    SCOPED_TRACE(c.fails);
    harness.StepSeconds(6.0f);  // the last case's effects are gone
    const std::uint64_t errors = world().errors().count();
    buttons().combinationLists = c.combinations;
    buttons().availableSpells = c.spells;
    bench.launch->Click();
    EnterSigns({1, 2, 3});
    harness.StepSeconds(TestButtons::kCastDelay + 0.1f);
    EXPECT_EQ(bench.spellAnim->liveEffects(), c.effects);
    EXPECT_EQ(world().errors().count(), errors + (c.fails ? 1u : 0u));
    EXPECT_EQ(buttons().jutsuList.size(), c.fails ? 3u : 0u);
    EXPECT_EQ(bench.signs[0]->interactable, !c.fails);
    buttons().jutsuList.clear();
    for (engine::ui::Button* sign : bench.signs) sign->interactable = true;
  }
}

TEST_F(SpellBenchTest, ASignWithoutAButtonRaisesAfterItsTriggerAndIsNotRecorded) {
  struct Case {
    int sign;
    std::size_t buttons;
    const char* trigger;  // fired before the error, or null
  };
  const Case cases[] = {{0, 3, nullptr}, {4, 3, nullptr}, {-1, 3, nullptr}, {3, 2, "Jutsu3"}, {1, 0, "Jutsu1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sign);
    for (const char* t : {"Jutsu1", "Jutsu2", "Jutsu3"}) animator().ResetTrigger(t);
    buttons().justsuButtons.resize(c.buttons);
    EXPECT_THROW(buttons().Jutsu(c.sign), engine::ArgumentOutOfRange);
    EXPECT_TRUE(buttons().jutsuList.empty());
    for (const char* t : {"Jutsu1", "Jutsu2", "Jutsu3"}) {
      EXPECT_EQ(animator().GetBool(t), c.trigger && std::string(c.trigger) == t) << t;
    }
  }
}

TEST_F(SpellBenchTest, EverySpellRunsWithoutTeamsOrTargetAndCleansUp) {
  // Each spell as the bench fires it (by name); a gesture's release comes from the display
  // character's animation event through its ability controller to the bench's own effects.
  // What needs a target (the ball's holder) or a computer side makes nothing here.
  struct Case {
    std::string_view spell;
    std::size_t mostEffects;  // copies out at once, at the peak
  };
  const Case cases[] = {{"FireBall", 3}, {"IceBerg", 1},      {"FireWall", 5},      {"ElectricStrike", 1},
                        {"IceWall", 0},  {"IceCube", 0},      {"IceFreeze", 0},     {"FireJump", 0},
                        {"FireDash", 1}, {"ElectricDash", 2}, {"ElectricSpeed", 1}, {"ElectricBall", 0}};
  ASSERT_EQ(std::size(cases), kSpellNames.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.spell));
    buttons().combinationLists = {{1, 2, 3}};
    buttons().availableSpells = {SpellIndex(c.spell)};
    bench.launch->Click();
    EnterSigns({1, 2, 3});
    std::size_t most = 0;
    for (int frame = 0; frame < 12 * 60; ++frame) {
      harness.StepFrames(1);
      most = std::max(most, bench.spellAnim->liveEffects());
    }
    EXPECT_EQ(most, c.mostEffects);
    EXPECT_EQ(bench.spellAnim->liveEffects(), 0u);
    EXPECT_EQ(world().errors().count(), 0u);
    EXPECT_TRUE(buttons().playerCharacter.Get());
  }
}

TEST_F(SpellBenchTest, ReleasesNeedingACasterDoNothingOnceTheDisplayCharacterIsGone) {
  SpellAnim& spells = *bench.spellAnim;
  spells.ElectricSpeed();
  spells.FireDash();
  harness.StepFrames(2);
  world().Destroy(bench.character->gameObject());
  harness.StepFrames(1);
  for (std::string_view spell : kSpellNames) spells.Invoke(std::string(spell), 0.0f);
  for (ProjectileType kind : {ProjectileType::None, ProjectileType::Fire, ProjectileType::Electric, ProjectileType::Ice,
                              ProjectileType::Ice2}) {
    spells.projectileType = kind;
    spells.SetProjectile();
    spells.SetSpell();
    spells.SetProximitySpell();
    spells.SetJump();
  }
  harness.StepSeconds(8.0f);
  EXPECT_EQ(world().errors().count(), 0u);
  EXPECT_EQ(spells.liveEffects(), 0u);
}

}  // namespace
}  // namespace Korvath
