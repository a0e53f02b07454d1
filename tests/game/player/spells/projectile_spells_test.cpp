// Projectile spells through the caster's whole cast path: where the projectiles appear and fly,
// whom they knock down, how long they live, and what a cut-off gesture or a later kind does to
// the release.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "game/player/projectile_id.h"
#include "game/player/spell_anim.h"
#include "game/player/spell_book.h"
#include "game/teams/base_character.h"
#include "tests/game/player/spells/spell_stage.h"

namespace Korvath {
namespace {

constexpr glm::vec3 kCasterSpot = SpellStage::kCasterSpot;

struct VolleyCase {
  const char* spell;
  const char* field;
  int projectiles;
};

class Volley : public ::testing::TestWithParam<VolleyCase> {};

// Facing +z: projectile i leaves 2 m above the caster at 20 m/s, i × 45° to the caster's right,
// flies level, and is gone with the pool's copies all back delayBeforeDestroy + 0.5 s later.
TEST_P(Volley, FansOutFromAboveTheCasterAndEndsAfterItsLife) {
  const VolleyCase& c = GetParam();
  SpellStage stage;
  BaseCharacter& caster = stage.caster();
  SpellStage::Place(caster, kCasterSpot, 0.0f);
  stage.harness().StepFrames(1);
  const std::size_t objectsBefore = stage.world().objectCount();
  const glm::vec3 from = caster.transform().position();
  const glm::vec3 forward = caster.transform().forward();
  const glm::vec3 right = caster.transform().right();

  stage.Cast({c.spell});
  ASSERT_TRUE(stage.RunUntilLive(c.field, static_cast<std::size_t>(c.projectiles)));
  const float releasedAt = stage.world().time().time();
  std::vector<bool> seen(static_cast<std::size_t>(c.projectiles), false);
  for (engine::GameObject* projectile : stage.Live(c.field)) {
    const glm::vec3 at = projectile->transform().position();
    EXPECT_NEAR(at.y, from.y + 2.0f, 0.01f);
    EXPECT_LT(glm::length(glm::vec2(at.x - from.x, at.z - from.z)), 0.5f) << "leaves from above the caster";
    const glm::vec3 velocity = projectile->GetComponent<engine::physics::Rigidbody>()->velocity();
    EXPECT_NEAR(glm::length(velocity), 20.0f, 0.05f);
    for (int i = 0; i < c.projectiles; ++i) {
      const float turn = glm::radians(45.0f * static_cast<float>(i));
      const glm::vec3 expected = std::cos(turn) * forward + std::sin(turn) * right;
      if (glm::dot(glm::normalize(velocity), expected) > 0.999f) seen[static_cast<std::size_t>(i)] = true;
    }
    EXPECT_EQ(projectile->GetComponent<ProjectileID>()->teamSide, TeamSide::Player);
  }
  for (int i = 0; i < c.projectiles; ++i) EXPECT_TRUE(seen[static_cast<std::size_t>(i)]) << "projectile " << i;

  const float life = *stage.book().Effect(c.field)->delayBeforeDestroy;
  stage.harness().StepSeconds(life - 0.1f);
  ASSERT_EQ(stage.Live(c.field).size(), static_cast<std::size_t>(c.projectiles));
  for (engine::GameObject* projectile : stage.Live(c.field)) {
    EXPECT_NEAR(projectile->transform().position().y, from.y + 2.0f, 0.01f) << "no gravity";
    EXPECT_FLOAT_EQ(projectile->transform().localScale().x, 1.0f);
  }
  stage.harness().StepSeconds(0.35f);  // into the shrink
  for (engine::GameObject* projectile : stage.Live(c.field)) EXPECT_LT(projectile->transform().localScale().x, 1.0f);
  stage.RunUntil([&] { return stage.Live(c.field).empty(); }, 1.0f);
  EXPECT_NEAR(stage.world().time().time() - releasedAt, life + 0.5f, 0.1f);
  EXPECT_EQ(stage.spells().liveEffects(), 0u);
  EXPECT_EQ(stage.spells().grownCopies(), 0u);
  EXPECT_TRUE(stage.CleanedUp(objectsBefore));
}

INSTANTIATE_TEST_SUITE_P(Spells, Volley,
                         ::testing::Values(VolleyCase{"FireBall", "fireBallPrefab", 3},
                                           VolleyCase{"IceBerg", "iceBergPrefab", 1}),
                         [](const auto& param) { return std::string(param.param.spell); });

// Straight ahead of the caster: a teammate, then two opponents, one of them already stunned;
// another opponent on the 90° line. The fireballs pass through everybody: the teammate stays
// up, the stunned opponent is not knocked again, the other two fall, by a spell.
TEST(Fireballs, KnockDownEveryOpponentInTheirPathButNeverTheirOwnSide) {
  SpellStage stage;
  BaseCharacter& caster = stage.caster();
  BaseCharacter& mate = stage.character(TeamSide::Player, Role::Left);
  BaseCharacter& first = stage.character(TeamSide::Enemy, Role::Left);
  BaseCharacter& stunned = stage.character(TeamSide::Enemy, Role::Center);
  BaseCharacter& beside = stage.character(TeamSide::Enemy, Role::Right);
  SpellStage::Place(caster, kCasterSpot, 0.0f);
  SpellStage::Place(mate, kCasterSpot + glm::vec3(0, 0, 5), 180.0f);
  SpellStage::Place(first, kCasterSpot + glm::vec3(0, 0, 10), 180.0f);
  SpellStage::Place(stunned, kCasterSpot + glm::vec3(0, 0, 15), 180.0f);
  SpellStage::Place(beside, kCasterSpot + glm::vec3(8, 0, 0), 270.0f);
  stage.harness().StepFrames(1);
  stunned.Stumble();
  stage.ForgetKnocks();

  stage.Cast({"FireBall"});
  stage.harness().StepSeconds(2.0f);

  EXPECT_EQ(stage.KnocksOf(mate), 0);
  EXPECT_FALSE(mate.IsIncapacitated());
  EXPECT_EQ(stage.KnocksOf(stunned), 0);
  EXPECT_EQ(stage.KnocksOf(first), 1);
  EXPECT_EQ(stage.KnocksOf(beside), 1);
  EXPECT_EQ(stage.KnocksOf(caster), 0);
  for (const SpellStage::Knock& knock : stage.knocks()) {
    EXPECT_EQ(knock.kind, KnockKind::Fall);
    EXPECT_EQ(knock.cause, KnockCause::Spell);
  }
  EXPECT_TRUE(first.IsFalling());
}

// The release comes from the gesture's animation event: a gesture cut off by a fall before its
// release point releases nothing, ever.
TEST(CastGesture, CutOffBeforeItsReleaseReleasesNothing) {
  SpellStage stage;
  stage.PlaceCaster();
  stage.harness().StepFrames(1);
  stage.Cast({"FireBall"});
  stage.harness().StepSeconds(0.25f);  // the gesture is playing, its release is at 0.5 s
  EXPECT_EQ(stage.spells().projectileType, ProjectileType::Fire);
  stage.caster().Fall();
  stage.harness().StepSeconds(3.0f);
  EXPECT_TRUE(stage.Live("fireBallPrefab").empty());
  EXPECT_EQ(stage.spells().liveEffects(), 0u);
}

// A cast is entered by hand signs, each of which plays its gesture (the last one only a few
// hundredths of a second before the cast in casting mode's slow motion): the cast gesture
// still plays to its release.
TEST(CastGesture, PlaysToItsReleaseRightAfterTheHandSigns) {
  SpellStage stage;
  stage.PlaceCaster();
  stage.harness().StepFrames(1);
  for (int sign : {2, 1, 3}) {
    stage.caster().PlayJutsuAnim(sign);
    stage.harness().StepFrames(2);
  }
  stage.Cast({"FireBall"});
  EXPECT_TRUE(stage.RunUntilLive("fireBallPrefab", 3)) << "the gesture was cut off before its release";
}

// The release reads the kind when it fires: two spells on one combination, FireBall then
// IceBerg, both play the projectile gesture, and its one release launches what IceBerg recorded.
TEST(CastGesture, TheReleaseLaunchesTheKindRecordedLast) {
  SpellStage stage;
  stage.PlaceCaster();
  stage.harness().StepFrames(1);
  stage.Cast({"FireBall", "IceBerg"});
  ASSERT_TRUE(stage.RunUntilLive("iceBergPrefab", 1));
  stage.harness().StepSeconds(0.5f);
  EXPECT_EQ(stage.Live("iceBergPrefab").size(), 1u);
  EXPECT_TRUE(stage.Live("fireBallPrefab").empty());
}

}  // namespace
}  // namespace Korvath
