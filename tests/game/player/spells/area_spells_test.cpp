// The area spells released by the spell-cast gesture: fire walls on the spots, the storm strike
// on the target, the ice wall in front of the target and the ice cubes on the computer side.

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/pool.h"
#include "engine/core/world.h"
#include "engine/testing/log_capture.h"
#include "game/player/spell_anim.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"
#include "tests/game/player/spells/spell_stage.h"
#include "tests/game/support/match_stand_in.h"

namespace Korvath {
namespace {

constexpr glm::vec3 kCasterSpot = SpellStage::kCasterSpot;
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);

bool Near(const glm::vec3& a, const glm::vec3& b, float within = 0.05f) { return glm::length(a - b) < within; }

// ---- Fire walls ----

struct WallCase {
  const char* name;
  std::vector<glm::vec3> spots;
  std::size_t walls;
  /// The last spot is never drawn while another is left.
  bool lastSpared;
};

const std::vector<glm::vec3> kFiveSpots{{-8, 0, -9}, {8, 0, -9}, {0, 0, 4}, {-8, 0, 9}, {8, 0, 9}};

class FireWalls : public ::testing::TestWithParam<WallCase> {};

// Eight casts in a row: every cast raises its walls on distinct spots, as many as there are
// spots up to five, never on the last spot of a longer list.
TEST_P(FireWalls, RiseOnDistinctSpotsDrawnByTheRule) {
  const WallCase& c = GetParam();
  SpellStageOptions options;
  options.seed = 11;
  options.spots = c.spots;
  SpellStage stage(options);
  stage.PlaceCaster();
  std::vector<int> rises(c.spots.size(), 0);
  for (int cast = 0; cast < 8; ++cast) {
    stage.Cast({"FireWall"});
    ASSERT_TRUE(stage.RunUntil([&] { return !stage.Live("fireWallPrefab").empty(); }, 2.0f));
    stage.harness().StepFrames(2);
    const std::vector<engine::GameObject*> walls = stage.Live("fireWallPrefab");
    ASSERT_EQ(walls.size(), c.walls);
    std::vector<int> used(c.spots.size(), 0);
    for (engine::GameObject* wall : walls) {
      const auto spot = std::find_if(c.spots.begin(), c.spots.end(),
                                     [&](const glm::vec3& s) { return Near(wall->transform().position(), s); });
      ASSERT_NE(spot, c.spots.end()) << "a wall off every spot";
      ++used[static_cast<std::size_t>(spot - c.spots.begin())];
      EXPECT_EQ(wall->transform().rotation(), glm::quat(1, 0, 0, 0));
    }
    for (std::size_t s = 0; s < c.spots.size(); ++s) {
      EXPECT_LE(used[s], 1) << "two walls on spot " << s;
      rises[s] += used[s];
    }
    stage.spells().ResetSpells();  // the walls go back at once for the next cast
    ASSERT_TRUE(stage.Live("fireWallPrefab").empty());
  }
  if (c.lastSpared) {
    EXPECT_EQ(rises.back(), 0);
  }
  EXPECT_EQ(stage.world().errors().count(), 0u) << stage.Errors();
}

INSTANTIATE_TEST_SUITE_P(
    Spots, FireWalls,
    ::testing::Values(WallCase{"Five", kFiveSpots, 5, false},
                      WallCase{"Six", {{-8, 0, -9}, {8, 0, -9}, {0, 0, 4}, {-8, 0, 9}, {8, 0, 9}, {0, 0, 14}}, 5, true},
                      WallCase{"Three", {{-8, 0, -9}, {8, 0, -9}, {0, 0, 4}}, 3, false}),
    [](const auto& param) { return std::string(param.param.name); });

// An opponent and a teammate each on a spot: the opponent falls, the teammate stays up; the
// walls stand 5 s, shrink over 0.5 s and are gone, every copy back in its pool.
TEST(FireWalls, KnockDownOpponentsOnlyAndShrinkAwayAfterFiveSeconds) {
  SpellStageOptions options;
  options.spots = kFiveSpots;
  SpellStage stage(options);
  BaseCharacter& opponent = stage.character(TeamSide::Enemy, Role::Left);
  BaseCharacter& mate = stage.character(TeamSide::Player, Role::Left);
  stage.PlaceCaster();
  SpellStage::Place(opponent, kFiveSpots[0], 0.0f);
  SpellStage::Place(mate, kFiveSpots[1], 0.0f);
  stage.harness().StepFrames(1);
  const std::size_t objectsBefore = stage.world().objectCount();

  stage.Cast({"FireWall"});
  ASSERT_TRUE(stage.RunUntilLive("fireWallPrefab", 5));
  stage.harness().StepSeconds(0.3f);
  EXPECT_EQ(stage.KnocksOf(opponent), 1);
  EXPECT_EQ(stage.KnocksOf(mate), 0);
  ASSERT_FALSE(stage.knocks().empty());
  EXPECT_EQ(stage.knocks().front().cause, KnockCause::Spell);

  stage.harness().StepSeconds(4.6f);  // 4.9 s up
  ASSERT_EQ(stage.Live("fireWallPrefab").size(), 5u);
  for (engine::GameObject* wall : stage.Live("fireWallPrefab")) EXPECT_FLOAT_EQ(wall->transform().localScale().x, 1.0f);
  stage.harness().StepSeconds(0.35f);
  for (engine::GameObject* wall : stage.Live("fireWallPrefab")) EXPECT_LT(wall->transform().localScale().x, 1.0f);
  stage.harness().StepSeconds(0.3f);
  EXPECT_TRUE(stage.Live("fireWallPrefab").empty());
  EXPECT_TRUE(stage.CleanedUp(objectsBefore));
}

// ---- Storm strike ----

/// Casts the storm strike and runs until its cloud rides on `target`.
bool CastStrikeUntilTheCloudRides(SpellStage& stage, const BaseCharacter& target) {
  stage.Cast({"ElectricStrike"});
  return stage.RunUntil(
      [&] {
        const std::vector<engine::GameObject*> clouds = stage.Live("cloudPrefab");
        return !clouds.empty() && clouds.front()->parent() == &target.gameObject();
      },
      2.0f);
}

// The cloud grows 12 m above the caster, rides to 12 m above the target, strikes it (the strike
// 2 m above the target knocks it down), lingers 1 s and shrinks away; the strike ends by itself.
TEST(StormStrike, RidesToTheTargetStrikesItAndCleansUp) {
  SpellStage stage;
  BaseCharacter& target = stage.character(TeamSide::Enemy, Role::Center);
  stage.PlaceCaster();
  stage.MakeTarget(target, glm::vec3(-4, 0, -8), 90.0f);
  stage.harness().StepFrames(1);
  const std::size_t objectsBefore = stage.world().objectCount();
  const glm::vec3 casterAt = stage.caster().transform().position();

  stage.Cast({"ElectricStrike"});
  ASSERT_TRUE(stage.RunUntilLive("cloudPrefab", 1));
  engine::GameObject& cloud = *stage.Live("cloudPrefab").front();
  EXPECT_TRUE(Near(cloud.transform().position(), casterAt + 12.0f * kUp));
  EXPECT_LT(cloud.transform().localScale().x, 0.2f);
  EXPECT_EQ(cloud.parent(), nullptr);

  stage.harness().StepSeconds(0.6f);
  EXPECT_EQ(cloud.parent(), &target.gameObject()) << "attached once grown";
  EXPECT_TRUE(stage.Live("electricStrikePrefab").empty());
  ASSERT_TRUE(stage.RunUntilLive("electricStrikePrefab", 1));
  EXPECT_TRUE(Near(cloud.transform().localPosition(), 12.0f * kUp));
  engine::GameObject& strike = *stage.Live("electricStrikePrefab").front();
  EXPECT_TRUE(Near(strike.transform().position(), target.transform().position() + 2.0f * kUp, 0.1f));
  stage.harness().StepSeconds(0.2f);
  EXPECT_EQ(stage.KnocksOf(target), 1);
  EXPECT_EQ(stage.KnocksOf(stage.caster()), 0);

  stage.harness().StepSeconds(0.7f);  // 0.9 s after the strike
  EXPECT_EQ(stage.Live("cloudPrefab").size(), 1u);
  stage.harness().StepSeconds(0.5f);
  EXPECT_TRUE(stage.Live("cloudPrefab").empty());
  EXPECT_TRUE(stage.Live("electricStrikePrefab").empty());
  EXPECT_TRUE(stage.CleanedUp(objectsBefore));
}

// With the ball free nobody is struck: the cloud grows, then shrinks away where it is.
TEST(StormStrike, WithNoTargetTheCloudGoesAwayAndNothingStrikes) {
  SpellStage stage;
  stage.PlaceCaster();
  stage.harness().StepFrames(1);
  const std::size_t objectsBefore = stage.world().objectCount();
  stage.Cast({"ElectricStrike"});
  ASSERT_TRUE(stage.RunUntilLive("cloudPrefab", 1));
  stage.RunUntil([&] { return stage.Live("cloudPrefab").empty(); }, 2.0f);
  EXPECT_TRUE(stage.Live("cloudPrefab").empty());
  stage.harness().StepSeconds(1.0f);
  EXPECT_TRUE(stage.Live("electricStrikePrefab").empty());
  EXPECT_TRUE(stage.knocks().empty());
  EXPECT_TRUE(stage.CleanedUp(objectsBefore));
}

// A new match set up while the cloud rides on its target (the way Home goes): the cloud is back
// in its pool before the teams are cleared, nothing of the chain runs on, no error.
TEST(StormStrike, ANewMatchMidSpellSendsTheCloudBackBeforeTheTeamsGo) {
  SpellStage stage;
  BaseCharacter& target = stage.character(TeamSide::Enemy, Role::Center);
  stage.PlaceCaster();
  stage.MakeTarget(target, glm::vec3(-4, 0, -8), 90.0f);
  ASSERT_TRUE(CastStrikeUntilTheCloudRides(stage, target));
  engine::GameObject& cloud = *stage.Live("cloudPrefab").front();
  stage.fixture().match().SetMatchState(MatchState::End);  // the match was over; Home sets the next up
  stage.fixture().match().SetMatchState(MatchState::Start);
  EXPECT_EQ(cloud.parent(), nullptr);
  EXPECT_FALSE(cloud.activeSelf());
  stage.GiveBall(nullptr);  // as the set-up does: the ball back on its spot, then the teams go
  stage.fixture().team(TeamSide::Player).ClearTeam();
  stage.fixture().team(TeamSide::Enemy).ClearTeam();
  stage.harness().StepSeconds(3.0f);
  EXPECT_FALSE(cloud.destroyPending());
  EXPECT_EQ(stage.spells().liveEffects(), 0u);
  EXPECT_TRUE(stage.Live("electricStrikePrefab").empty());
  EXPECT_EQ(stage.world().errors().count(), 0u) << stage.Errors();
}

// The target itself destroyed while the cloud rides on it: the chain ends without touching it.
TEST(StormStrike, ATargetDestroyedMidSpellEndsTheChain) {
  SpellStage stage;
  BaseCharacter& target = stage.character(TeamSide::Enemy, Role::Center);
  stage.PlaceCaster();
  stage.MakeTarget(target, glm::vec3(-4, 0, -8), 90.0f);
  ASSERT_TRUE(CastStrikeUntilTheCloudRides(stage, target));
  stage.GiveBall(nullptr);
  stage.world().Destroy(target.gameObject());
  stage.harness().StepSeconds(3.0f);
  EXPECT_EQ(stage.spells().liveEffects(), 0u);
  EXPECT_TRUE(stage.Live("electricStrikePrefab").empty());
  EXPECT_EQ(stage.world().errors().count(), 0u) << stage.Errors();
  stage.GiveBall(&stage.character(TeamSide::Enemy, Role::Left));
  stage.Cast({"ElectricStrike"});
  EXPECT_TRUE(stage.RunUntilLive("cloudPrefab", 1)) << "the next strike still has a cloud";
}

// ---- Ice wall ----

// Target facing +x: the wall rises 5 m ahead of it and 2 m up, turned a further 90°; its pieces
// start growing one by one 50 ms of real time apart (at half speed too), each to scale 1 over
// 0.2 s of scaled time. It ends after its template's lifetime.
TEST(IceWall, RisesAheadOfTheTargetPieceByPieceInRealTime) {
  SpellStage stage;
  BaseCharacter& target = stage.character(TeamSide::Enemy, Role::Center);
  stage.PlaceCaster();
  stage.MakeTarget(target, glm::vec3(-6, 0, -8), 90.0f);
  stage.harness().StepFrames(1);
  const std::size_t objectsBefore = stage.world().objectCount();
  const glm::vec3 targetAt = target.transform().position();

  stage.world().time().SetTimeScale(0.5f);
  stage.Cast({"IceWall"});
  ASSERT_TRUE(stage.RunUntilLive("iceWallPrefab", 1));
  engine::GameObject& wall = *stage.Live("iceWallPrefab").front();
  EXPECT_TRUE(Near(wall.transform().position(), targetAt + 2.0f * kUp + glm::vec3(5, 0, 0), 0.1f));
  EXPECT_TRUE(Near(wall.transform().forward(), glm::vec3(0, 0, -1), 1e-3f)) << "the target's facing turned by 90°";

  const std::vector<engine::GameObject*>& pieces = wall.children().front()->children();
  ASSERT_GE(pieces.size(), 3u);
  std::vector<double> startedAt(pieces.size(), -1.0);
  std::vector<double> fullAt(pieces.size(), -1.0);
  for (int frame = 0; frame < 120; ++frame) {
    const double now = stage.world().time().realtimeSinceStartup();
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      const float scale = pieces[k]->transform().localScale().x;
      if (startedAt[k] < 0 && scale > 0.0f) startedAt[k] = now;
      if (fullAt[k] < 0 && scale >= 1.0f) fullAt[k] = now;
    }
    stage.harness().StepFrames(1);
  }
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    ASSERT_GE(startedAt[k], 0.0) << "piece " << k;
    EXPECT_FLOAT_EQ(pieces[k]->transform().localScale().x, 1.0f);
    EXPECT_NEAR(fullAt[k] - startedAt[k], 0.4, 0.04) << "0.2 s of scaled time at half speed";
    if (k == 0) continue;
    EXPECT_NEAR(startedAt[k] - startedAt[k - 1], 0.05, 0.02) << "50 ms of real time apart";
  }

  stage.world().time().SetTimeScale(1.0f);
  stage.harness().StepSeconds(7.0f);
  EXPECT_TRUE(stage.Live("iceWallPrefab").empty());
  EXPECT_TRUE(stage.CleanedUp(objectsBefore));
}

TEST(IceWall, WithNoTargetNothingRises) {
  SpellStage stage;
  stage.PlaceCaster();
  stage.Cast({"IceWall"});
  stage.harness().StepSeconds(2.0f);
  EXPECT_EQ(stage.spells().projectileType, ProjectileType::Ice);
  EXPECT_EQ(stage.spells().liveEffects(), 0u);
}

// ---- Ice cubes ----

// Three computer characters: three cubes at once where they stand (not attached), their
// computer control off; 2 s later three "saucisse", the cubes gone, three bursts 4 m above
// them; control back by 4 s; the human side untouched.
TEST(IceCubes, FreezeTheWholeComputerSideThenBurst) {
  SpellStage stage;
  stage.PlaceCaster();
  const glm::vec3 spots[] = {{-4, 0, -8}, {4, 0, -2}, {10, 0, 6}};
  std::vector<BaseCharacter*> opponents;
  for (Role role : {Role::Left, Role::Center, Role::Right}) {
    BaseCharacter& opponent = stage.character(TeamSide::Enemy, role);
    SpellStage::Place(opponent, spots[static_cast<int>(role)], 0.0f);
    opponents.push_back(&opponent);
  }
  BaseCharacter& mate = stage.character(TeamSide::Player, Role::Left);
  mate.automaticController()->SetEnabled(true);
  stage.harness().StepFrames(1);
  for (BaseCharacter* o : opponents) o->automaticController()->SetEnabled(true);
  const std::size_t objectsBefore = stage.world().objectCount();
  engine::testing::LogCapture log(stage.world().log());

  stage.Cast({"IceCube"});
  ASSERT_TRUE(stage.RunUntilLive("iceCubePrefab", 3));
  for (engine::GameObject* cube : stage.Live("iceCubePrefab")) {
    EXPECT_EQ(cube->parent(), nullptr);
    const bool onOne = std::any_of(opponents.begin(), opponents.end(), [&](BaseCharacter* o) {
      return Near(cube->transform().position(), o->transform().position(), 0.3f);
    });
    EXPECT_TRUE(onOne);
  }
  for (BaseCharacter* o : opponents) EXPECT_FALSE(o->automaticController()->enabled());
  EXPECT_TRUE(mate.automaticController()->enabled());
  stage.harness().StepSeconds(0.35f);
  for (engine::GameObject* cube : stage.Live("iceCubePrefab")) EXPECT_FLOAT_EQ(cube->transform().localScale().x, 1.0f);

  stage.harness().StepSeconds(1.5f);  // 1.85 s
  EXPECT_EQ(stage.Live("iceCubePrefab").size(), 3u);
  EXPECT_EQ(log.Count("saucisse"), 0);
  for (BaseCharacter* o : opponents) EXPECT_FALSE(o->automaticController()->enabled());
  ASSERT_TRUE(stage.RunUntil([&] { return stage.Live("iceCubePrefab").empty(); }, 0.3f));
  stage.harness().StepFrames(1);
  EXPECT_EQ(log.Count("saucisse"), 3);
  const std::vector<engine::GameObject*> bursts = stage.Live("iceExplosionPrefab");
  ASSERT_EQ(bursts.size(), 3u);
  for (engine::GameObject* burst : bursts) {
    const bool aboveOne = std::any_of(opponents.begin(), opponents.end(), [&](BaseCharacter* o) {
      return Near(burst->transform().position(), o->transform().position() + 4.0f * kUp, 0.3f);
    });
    EXPECT_TRUE(aboveOne);
  }

  stage.harness().StepSeconds(2.3f);  // past 4 s
  for (BaseCharacter* o : opponents) EXPECT_TRUE(o->automaticController()->enabled());
  EXPECT_TRUE(stage.Live("iceExplosionPrefab").empty());
  EXPECT_TRUE(stage.CleanedUp(objectsBefore));
}

}  // namespace
}  // namespace Korvath
