// Casting allocates nothing once the effect pools are warm: every one of the twelve spells,
// cast through the caster's whole path, from the cast to the last effect going back. An
// exhausted pool builds more copies and counts them rather than drop a spell. Its own program,
// since it links the counting allocator.

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/physics/bullet_alloc_hook.h"
#include "game/player/spell_anim.h"
#include "game/player/spell_book.h"
#include "game/teams/base_character.h"
#include "tests/game/player/spells/spell_stage.h"

namespace Korvath {
namespace {

using engine::testing::AllocationCounter;

// Bullet's allocator is routed through the counter before any Bullet object exists.
const bool bulletHooked = engine::testing::HookBulletAllocator();

constexpr glm::vec3 kCasterSpot = SpellStage::kCasterSpot;

// One cast of `spell`, then long enough for every effect it makes to end.
void CastAndWait(SpellStage& stage, std::string_view spell) {
  stage.Cast({spell});
  stage.harness().StepSeconds(8.0f);
}

// A round of all twelve spells warms everything a cast touches (pools, routine frames, tween
// slots, the event and log paths); a second round is counted. The caster holds the ball, so
// the target spells have their target, and nobody of the other side stands in the way: the
// count is the spells' own, not that of knock-downs and the play they start.
TEST(SpellAllocations, CastingAllocatesNothingAfterWarmUp) {
  ASSERT_TRUE(bulletHooked);
  SpellStage stage;
  stage.world().log().SetLevel(engine::LogLevel::Info);  // as a headless run: debug lines off
  BaseCharacter& caster = stage.caster();
  const auto reset = [&] {
    SpellStage::Place(caster, kCasterSpot, 0.0f);
    if (!caster.HasBall()) stage.GiveBall(&caster);
    stage.harness().StepFrames(2);
  };
  reset();
  for (const SpellData& spell : stage.book().spellData) {
    reset();
    CastAndWait(stage, spell.name);
  }
  ASSERT_EQ(stage.spells().liveEffects(), 0u);
  const std::size_t objects = stage.world().objectCount();

  long total = 0;
  for (const SpellData& spell : stage.book().spellData) {
    reset();  // outside the count
    AllocationCounter counter;
    CastAndWait(stage, spell.name);
    counter.Stop();
    EXPECT_EQ(counter.count(), 0) << spell.name << " (first size " << counter.firstSize() << ")";
    total += counter.count();
  }
  std::printf("[ figures ] allocations per cast after warm-up: %.2f over %zu casts\n",
              static_cast<double>(total) / static_cast<double>(stage.book().spellData.size()),
              stage.book().spellData.size());
  EXPECT_EQ(stage.spells().grownCopies(), 0u);
  EXPECT_EQ(stage.world().objectCount(), objects);
  EXPECT_EQ(stage.world().errors().count(), 0u) << stage.Errors();
}

// Three volleys released at once need nine fireballs from a pool of six: three copies are
// built and counted, all nine fly, each at its template's full scale even when it is a copy
// that went back shrunk to 0.
TEST(SpellPools, AnExhaustedPoolGrowsAndCountsIt) {
  SpellStage stage;
  stage.PlaceCaster();
  stage.harness().StepFrames(1);
  SpellAnim& spells = stage.spells();
  const std::size_t pool = static_cast<std::size_t>(stage.book().Effect("fireBallPrefab")->poolSize);
  ASSERT_EQ(pool, 6u);
  // One volley first, to have copies come back shrunk.
  stage.Cast({"FireBall"});
  ASSERT_TRUE(stage.RunUntilLive("fireBallPrefab", 3));
  stage.RunUntil([&] { return stage.Live("fireBallPrefab").empty(); }, 4.0f);

  spells.SetCharacterVariables();
  spells.projectileType = ProjectileType::Fire;
  for (int volley = 0; volley < 3; ++volley) spells.SetProjectile();
  const std::vector<engine::GameObject*> out = stage.Live("fireBallPrefab");
  EXPECT_EQ(out.size(), 9u);
  EXPECT_EQ(spells.grownCopies(), 9u - pool);
  for (engine::GameObject* fireball : out) EXPECT_FLOAT_EQ(fireball->transform().localScale().x, 1.0f);
  stage.harness().StepSeconds(3.0f);
  EXPECT_TRUE(stage.Live("fireBallPrefab").empty());
}

}  // namespace
}  // namespace Korvath
