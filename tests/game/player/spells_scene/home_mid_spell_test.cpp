// Going Home in the middle of spells: the next match's set-up sends every effect copy back to
// its pool, those riding on characters included, before the teams are cleared, and no chain
// step touches a destroyed character; the next match's casts find their pools whole.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/match/ball_script.h"
#include "game/match/game.h"
#include "game/match/match_manager.h"
#include "game/player/ability_controller.h"
#include "game/player/player.h"
#include "game/player/spell_anim.h"
#include "game/player/spell_dictionary.h"
#include "game/teams/base_character.h"
#include "tests/game/scene_support/scene_fixture.h"

namespace Korvath {
namespace {

/// The human's character casts `names` with one combination (its own table replaced).
void CastAll(SceneFixture& f, std::initializer_list<std::string_view> names) {
  BaseCharacter& caster = *f.player().Character();
  auto& abilities = dynamic_cast<AbilityController&>(*caster.abilityController());
  const SpellDictionary& table = *f.game().spellDictionary.Get();
  abilities.combinationLists.clear();
  abilities.availableSpells.clear();
  for (std::string_view name : names) {
    for (std::size_t i = 0; i < table.spellData.size(); ++i) {
      if (table.spellData[i].name != name) continue;
      abilities.combinationLists.emplace_back(1.0f, 2.0f, 3.0f);
      abilities.availableSpells.push_back(static_cast<std::int32_t>(i));
    }
  }
  caster.CastSpell(glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST(HomeMidSpell, TheNextMatchSetUpSendsEveryCopyBackAndNothingTouchesTheOldTeams) {
  SceneFixture f;
  f.KickOff();
  SpellAnim& spells = *f.game().spellAnim.Get();
  // An opponent holds the ball: the storm cloud will ride on it.
  f.ball().CatchBy(&f.character(TeamSide::Enemy, Role::Center));
  f.harness().StepFrames(1);
  CastAll(f, {"ElectricSpeed", "FireDash", "ElectricStrike"});
  f.harness().StepSeconds(0.9f);  // the aura and the dash's trail on the caster, the cloud riding
  ASSERT_GE(spells.liveEffects(), 3u);

  f.Press("MenuGame/BBack");
  f.harness().StepSeconds(0.5f);
  ASSERT_EQ(f.match().matchState(), MatchState::Start);
  EXPECT_EQ(spells.liveEffects(), 0u);
  f.harness().StepSeconds(6.0f);  // every step the old chains would have taken
  EXPECT_EQ(f.errorCount(), 0u) << f.ErrorText();

  f.KickOff();
  const std::size_t grown = spells.grownCopies();
  f.ball().CatchBy(&f.character(TeamSide::Enemy, Role::Center));
  f.harness().StepFrames(1);
  CastAll(f, {"ElectricSpeed", "FireDash", "ElectricStrike"});
  f.harness().StepSeconds(8.0f);
  EXPECT_EQ(spells.grownCopies(), grown) << "the pools were whole";
  EXPECT_EQ(f.errorCount(), 0u) << f.ErrorText();
}

}  // namespace
}  // namespace Korvath
