// Steady play of the ball and keepers allocates nothing: catches, dribble pushes, passes,
// shots, resets and the keepers' steps, once a first round has warmed the pools.

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/testing/alloc_counter.h"
#include "engine/testing/physics/bullet_alloc_hook.h"
#include "game/match/ball_script.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"
#include "tests/game/match/pitch_helpers.h"
#include "tests/game/support/match_fixture.h"
#include "tests/game/support/match_stand_in.h"
#include "tests/game/support/player_stand_in.h"

namespace Korvath {
namespace {

TEST(BallAllocation, BallAndKeepersInSteadyPlayAllocateNothing) {
  // Comes before the fixture exists: swapping Bullet's allocation functions while blocks are live
  // could free a block through a different function than the one that made it.
  engine::testing::HookBulletAllocator();
  MatchFixture f(testing::PitchOnly());
  f.SpawnTeams();
  for (TeamSide side : {TeamSide::Player, TeamSide::Enemy}) {
    for (Role role : {Role::Left, Role::Center, Role::Right}) {
      f.character(side, role).automaticController()->SetEnabled(false);
    }
  }
  f.match().SetMatchState(MatchState::Playing);
  // Catches by the human's side append to this vector. The reserve keeps its growth out of the
  // count.
  f.player().controlRequests.reserve(64);
  BallScript& ball = f.ball();
  BaseCharacter& human = f.character(TeamSide::Player, Role::Center);
  BaseCharacter& computer = f.character(TeamSide::Enemy, Role::Center);

  // One round is 6.4 s of play and ends with a reset, so the next one starts with a free ball
  // again.
  const auto round = [&] {
    ball.CatchBy(&human);
    f.harness().StepSeconds(0.4f);
    ball.SetPush();
    f.harness().StepSeconds(0.6f);
    human.PassToPosition(human.transform().position() + glm::vec3(6.0f, 0.0f, 0.0f));
    f.harness().StepSeconds(1.0f);
    ball.CatchBy(&computer);
    f.harness().StepSeconds(0.4f);
    computer.PassToPosition(computer.transform().position() + glm::vec3(-14.0f, 0.0f, 0.0f));
    f.harness().StepSeconds(1.5f);
    // Catch and shot follow each other without a step, so the ball is released while its catch has
    // had no time to glide.
    ball.CatchBy(&computer);
    ball.SetShoot(glm::vec3(0.0f, 0.0f, -1.0f), 20.0f);
    f.harness().StepSeconds(2.0f);
    ball.ResetBall();
    f.harness().StepSeconds(0.5f);
  };
  round();
  // Created after the first round, so only the two later rounds are counted.
  engine::testing::AllocationCounter counter;
  round();
  round();
  EXPECT_EQ(counter.count(), 0) << "first allocation of " << counter.firstSize() << " bytes";
  // A scene error could cut a round short and make a count of zero meaningless.
  EXPECT_EQ(f.world().errors().count(), 0u);
}

}  // namespace
}  // namespace Korvath
