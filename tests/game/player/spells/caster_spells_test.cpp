// The spells around the caster and the target: the freezing effect, the fire jump, the two
// dashes, the speed boost, and the spell that does nothing.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/testing/log_capture.h"
#include "game/player/ability_controller.h"
#include "game/player/freeze_zone.h"
#include "game/player/spell_anim.h"
#include "game/player/spell_effect.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"
#include "game/teams/character_animation.h"
#include "game/teams/status_alteration.h"
#include "game/teams/team_manager.h"
#include "tests/game/player/spells/spell_stage.h"

namespace Korvath {
namespace {

constexpr glm::vec3 kCasterSpot = SpellStage::kCasterSpot;
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);

bool Near(const glm::vec3& a, const glm::vec3& b, float within = 0.05f) { return glm::length(a - b) < within; }

bool ModelShown(const BaseCharacter& character) { return character.characterAnimation()->visu.Get()->activeSelf(); }

// ---- Freezing effect ----

struct FreezeCase {
  const char* name;
  bool casterHoldsTheBall;
};

class IceFreeze : public ::testing::TestWithParam<FreezeCase> {};

// On the ball's holder, of either side: the effect grows from 0 to 1 over 3 s on it, follows it,
// and ends after its template's lifetime.
TEST_P(IceFreeze, GrowsOnTheHolderAndFollowsIt) {
  SpellStage stage;
  BaseCharacter& caster = stage.caster();
  BaseCharacter& opponent = stage.character(TeamSide::Enemy, Role::Center);
  SpellStage::Place(caster, kCasterSpot, 0.0f);
  SpellStage::Place(opponent, glm::vec3(-6, 0, -8), 90.0f);
  BaseCharacter& target = GetParam().casterHoldsTheBall ? caster : opponent;
  stage.GiveBall(&target);
  stage.harness().StepFrames(1);
  const std::size_t objectsBefore = stage.world().objectCount();

  stage.Cast({"IceFreeze"});
  ASSERT_TRUE(stage.RunUntilLive("iceFreezePrefab", 1));
  engine::GameObject& frost = *stage.Live("iceFreezePrefab").front();
  EXPECT_EQ(frost.parent(), &target.gameObject());
  EXPECT_TRUE(Near(frost.transform().position(), target.transform().position()));
  EXPECT_LT(frost.transform().localScale().x, 0.05f);
  stage.harness().StepSeconds(1.5f);
  const float half = frost.transform().localScale().x;
  EXPECT_GT(half, 0.2f);
  EXPECT_LT(half, 1.0f);
  SpellStage::Place(target, target.transform().position() + glm::vec3(3, 0, 0), 90.0f);
  stage.harness().StepSeconds(1.6f);
  EXPECT_FLOAT_EQ(frost.transform().localScale().x, 1.0f);
  EXPECT_TRUE(Near(frost.transform().position(), target.transform().position(), 0.1f)) << "it follows";

  stage.harness().StepSeconds(1.5f);
  EXPECT_TRUE(stage.Live("iceFreezePrefab").empty());
  EXPECT_TRUE(stage.CleanedUp(objectsBefore));
}

INSTANTIATE_TEST_SUITE_P(Holders, IceFreeze,
                         ::testing::Values(FreezeCase{"Opponent", false}, FreezeCase{"Caster", true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(IceFreezeAlone, WithNoTargetNothingAppears) {
  SpellStage stage;
  stage.PlaceCaster();
  stage.Cast({"IceFreeze"});
  stage.harness().StepSeconds(2.0f);
  EXPECT_EQ(stage.spells().projectileType, ProjectileType::Ice);
  EXPECT_EQ(stage.spells().liveEffects(), 0u);
}

// The freezing part of an effect: every character whose contact zone it meets loses its
// computer control for the template's time, except those of the side it spares (none for the
// shipped freezing effect, whose marker is Default).
TEST(FreezeZone, FreezesTheCharactersOfAnotherSideThanItsMarker) {
  struct Case {
    TeamSide spared;
    bool mateFrozen;
  };
  for (const Case& c : {Case{TeamSide::Default, true}, Case{TeamSide::Player, false}}) {
    SCOPED_TRACE(static_cast<int>(c.spared));
    SpellStage stage;
    stage.PlaceCaster();
    BaseCharacter& mate = stage.character(TeamSide::Player, Role::Left);
    BaseCharacter& opponent = stage.character(TeamSide::Enemy, Role::Left);
    SpellStage::Place(mate, glm::vec3(0, 0, -10), 0.0f);
    SpellStage::Place(opponent, glm::vec3(1, 0, -10), 0.0f);
    stage.harness().StepFrames(1);
    mate.automaticController()->SetEnabled(true);
    opponent.automaticController()->SetEnabled(true);
    SpellEffect& frost =
        stage.spells().Spawn(stage.spells().iceFreezePrefab, glm::vec3(0.5f, 0, -10), glm::quat(1, 0, 0, 0));
    frost.gameObject().GetComponent<FreezeZone>()->teamSide = c.spared;
    stage.harness().StepFrames(3);
    EXPECT_FALSE(opponent.automaticController()->enabled());
    EXPECT_EQ(mate.automaticController()->enabled(), !c.mateFrozen);
    const float seconds = frost.gameObject().GetComponent<FreezeZone>()->freezeSeconds;
    stage.spells().Return(frost);
    stage.harness().StepSeconds(seconds + 0.1f);
    EXPECT_TRUE(opponent.automaticController()->enabled());
    EXPECT_TRUE(mate.automaticController()->enabled());
  }
}

// ---- Fire jump ----

// The caster jumps and nothing else happens: no animation event calls the jump's release. The
// release itself, called, puts one fire jump 2 m above the caster, which ends by itself.
TEST(FireJump, JumpsOnlyTheReleaseMakesTheFireEffect) {
  SpellStage stage;
  BaseCharacter& caster = stage.caster();
  SpellStage::Place(caster, kCasterSpot, 0.0f);
  stage.harness().StepFrames(1);
  const std::size_t objectsBefore = stage.world().objectCount();
  stage.Cast({"FireJump"});
  const auto* animator = caster.gameObject().GetComponent<engine::Animator>();
  EXPECT_TRUE(stage.RunUntil([&] { return animator->IsInState("Jump"); }, 0.5f));
  stage.harness().StepSeconds(2.0f);
  EXPECT_EQ(stage.spells().projectileType, ProjectileType::Fire);
  EXPECT_EQ(stage.spells().liveEffects(), 0u);

  stage.spells().SetJump();
  ASSERT_EQ(stage.Live("fireJumpPrefab").size(), 1u);
  EXPECT_TRUE(
      Near(stage.Live("fireJumpPrefab").front()->transform().position(), caster.transform().position() + 2.0f * kUp));
  stage.harness().StepSeconds(2.0f);
  EXPECT_TRUE(stage.Live("fireJumpPrefab").empty());
  EXPECT_TRUE(stage.CleanedUp(objectsBefore));
}

// ---- Dashes ----

struct DashCase {
  const char* spell;
  float distance;
  float moveSeconds;
  float dashSeconds;
};

class Dash : public ::testing::TestWithParam<DashCase> {};

// 0.3 s after the cast the caster dashes: the dash flag for its span, a straight move of the
// stated length and time, an opponent in the way falls (a spell knock-down, the caster's team
// records a tackle), a teammate in the way does not; every effect is gone afterwards.
TEST_P(Dash, MovesTheCasterAndKnocksDownOpponentsInTheWay) {
  const DashCase& c = GetParam();
  SpellStage stage;
  BaseCharacter& caster = stage.caster();
  BaseCharacter& opponent = stage.character(TeamSide::Enemy, Role::Left);
  BaseCharacter& mate = stage.character(TeamSide::Player, Role::Left);
  SpellStage::Place(caster, kCasterSpot, 0.0f);
  SpellStage::Place(mate, kCasterSpot + glm::vec3(0, 0, 0.3f * c.distance), 0.0f);
  SpellStage::Place(opponent, kCasterSpot + glm::vec3(0, 0, 0.6f * c.distance), 180.0f);
  stage.harness().StepFrames(1);
  const std::size_t objectsBefore = stage.world().objectCount();
  int tackles = 0;
  stage.fixture().team(TeamSide::Player).SoccerActionMade.Add(&stage, [&](SoccerAction action) {
    tackles += action == SoccerAction::Tackle ? 1 : 0;
  });
  const glm::vec3 start = caster.transform().position();
  StatusAlteration& status = *caster.statusAlteration();

  stage.Cast({c.spell});
  const float castAt = stage.world().time().time();
  ASSERT_TRUE(stage.RunUntil([&] { return status.isDashing; }, 1.0f));
  EXPECT_NEAR(stage.world().time().time() - castAt, 0.3f, 0.05f);
  const float dashAt = stage.world().time().time();
  stage.RunUntil([&] { return !status.isDashing; }, 2.0f);
  EXPECT_NEAR(stage.world().time().time() - dashAt, c.dashSeconds, 0.05f);
  stage.harness().StepSeconds(0.1f);
  EXPECT_TRUE(Near(caster.transform().position(), start + glm::vec3(0, 0, c.distance), 0.5f));
  EXPECT_EQ(stage.KnocksOf(opponent), 1);
  EXPECT_EQ(stage.KnocksOf(mate), 0);
  ASSERT_EQ(stage.knocks().size(), 1u);
  EXPECT_EQ(stage.knocks().front().cause, KnockCause::Spell);
  EXPECT_GE(tackles, 1);

  stage.harness().StepSeconds(1.0f);
  EXPECT_EQ(stage.spells().liveEffects(), 0u);
  EXPECT_TRUE(ModelShown(caster));
  EXPECT_TRUE(stage.CleanedUp(objectsBefore));
}

INSTANTIATE_TEST_SUITE_P(Spells, Dash,
                         ::testing::Values(DashCase{"FireDash", 25.0f, 0.4f, 0.6f},
                                           DashCase{"ElectricDash", 20.0f, 0.2f, 0.4f}),
                         [](const auto& param) { return std::string(param.param.spell); });

// The fire dash's effect rides 6 m ahead of the caster and 2 m up, attached, and shrinks away
// once the move is done.
TEST(FireDash, ItsEffectRidesAheadOfTheCaster) {
  SpellStage stage;
  BaseCharacter& caster = stage.caster();
  SpellStage::Place(caster, kCasterSpot, 0.0f);
  stage.Cast({"FireDash"});
  ASSERT_TRUE(stage.RunUntilLive("fireDashPrefab", 1));
  engine::GameObject& trail = *stage.Live("fireDashPrefab").front();
  EXPECT_EQ(trail.parent(), &caster.gameObject());
  EXPECT_TRUE(Near(trail.transform().localPosition(), glm::vec3(0, 2, 6), 0.1f));
  EXPECT_LT(trail.transform().localScale().x, 0.5f) << "grows from 0";
  stage.harness().StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(trail.transform().localScale().x, 1.0f);
  stage.harness().StepSeconds(0.3f);  // the move is done 0.4 s after it began
  EXPECT_LT(trail.transform().localScale().x, 1.0f);
  stage.harness().StepSeconds(0.2f);
  EXPECT_TRUE(stage.Live("fireDashPrefab").empty());
}

// The electric dash: the caster vanishes, a spark aura stays where it left and a trail goes
// with it; 0.2 s later the aura is gone, the caster shows again with a strike flash that lasts
// 0.2 s.
TEST(ElectricDash, VanishesAndReappearsWithAFlash) {
  SpellStage stage;
  BaseCharacter& caster = stage.caster();
  SpellStage::Place(caster, kCasterSpot, 0.0f);
  stage.harness().StepFrames(1);
  const glm::vec3 start = caster.transform().position();
  stage.Cast({"ElectricDash"});
  ASSERT_TRUE(stage.RunUntilLive("electricSpeedPrefab", 1));
  engine::GameObject& aura = *stage.Live("electricSpeedPrefab").front();
  EXPECT_EQ(aura.parent(), nullptr);
  EXPECT_TRUE(Near(aura.transform().position(), start + 2.0f * kUp));
  EXPECT_EQ(stage.Live("electricDashPrefab").size(), 1u);
  EXPECT_FALSE(ModelShown(caster));
  EXPECT_TRUE(stage.Live("electricStrikePrefab").empty());

  ASSERT_TRUE(stage.RunUntilLive("electricStrikePrefab", 1));
  EXPECT_TRUE(stage.Live("electricSpeedPrefab").empty());
  EXPECT_TRUE(ModelShown(caster));
  // Where the dash ends: the flash and the end of the move fall on the same moment, so it may
  // be one frame of the move (1/60 s at 100 m/s) short of it.
  EXPECT_TRUE(
      Near(stage.Live("electricStrikePrefab").front()->transform().position(), start + glm::vec3(0, 2, 20), 1.8f));
  const float flashAt = stage.world().time().time();
  stage.RunUntil([&] { return stage.Live("electricStrikePrefab").empty(); }, 1.0f);
  EXPECT_NEAR(stage.world().time().time() - flashAt, 0.2f, 0.05f);
}

// ---- Speed ----

// The aura rides 2 m above the caster, its speed doubles for 4 s and then falls back to the
// team's normal speed; the aura shrinks away over the next 0.5 s.
TEST(ElectricSpeed, DoublesTheCastersSpeedForFourSeconds) {
  SpellStage stage;
  BaseCharacter& caster = stage.caster();
  SpellStage::Place(caster, kCasterSpot, 0.0f);
  stage.harness().StepFrames(1);
  const std::size_t objectsBefore = stage.world().objectCount();
  const float before = caster.CurrentSpeed();
  stage.Cast({"ElectricSpeed"});
  ASSERT_TRUE(stage.RunUntilLive("electricSpeedPrefab", 1));
  engine::GameObject& aura = *stage.Live("electricSpeedPrefab").front();
  EXPECT_EQ(aura.parent(), &caster.gameObject());
  EXPECT_TRUE(Near(aura.transform().localPosition(), 2.0f * kUp));
  EXPECT_FLOAT_EQ(caster.CurrentSpeed(), 2.0f * before);
  stage.harness().StepSeconds(3.9f);
  EXPECT_FLOAT_EQ(caster.CurrentSpeed(), 2.0f * before);
  stage.harness().StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(caster.CurrentSpeed(), static_cast<float>(caster.teamManager()->GetSpeed(false)));
  EXPECT_EQ(stage.Live("electricSpeedPrefab").size(), 1u);
  EXPECT_LT(aura.transform().localScale().x, 1.0f);
  stage.harness().StepSeconds(0.5f);
  EXPECT_TRUE(stage.Live("electricSpeedPrefab").empty());
  EXPECT_TRUE(stage.CleanedUp(objectsBefore));
}

// ---- The spell that does nothing ----

TEST(ElectricBall, DoesNothingButStillCountsAsCast) {
  SpellStage stage;
  BaseCharacter& caster = stage.caster();
  SpellStage::Place(caster, kCasterSpot, 0.0f);
  stage.harness().StepFrames(1);
  engine::testing::LogCapture log(stage.world().log());
  std::vector<std::string> cast;
  caster.abilityController()->SpellCast.Add(&stage, [&](const std::string& name) { cast.push_back(name); });
  const auto* animator = caster.gameObject().GetComponent<engine::Animator>();
  const std::string stateBefore(animator->currentStateName());
  stage.Cast({"ElectricBall"});
  stage.harness().StepSeconds(1.0f);
  EXPECT_EQ(cast, std::vector<std::string>{"ElectricBall"});
  EXPECT_TRUE(log.Contains("Called Spell = ElectricBall"));
  EXPECT_EQ(animator->currentStateName(), stateBefore) << "not even a gesture";
  EXPECT_EQ(stage.spells().projectileType, ProjectileType::None);
  EXPECT_EQ(stage.spells().liveEffects(), 0u);
}

}  // namespace
}  // namespace Korvath
