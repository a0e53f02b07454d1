// Goals: what enters a cage counts only while the match is Playing, for the side the goal
// belongs to; the goal's slow motion and camera; resets.

#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "engine/camera/virtual_camera.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/expect.h"
#include "game/common/kvo_helper.h"
#include "game/match/ball_script.h"
#include "game/match/goal.h"
#include "game/match/goal_keeper.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"
#include "tests/game/match/pitch_helpers.h"
#include "tests/game/support/match_fixture.h"
#include "tests/game/support/match_stand_in.h"

namespace Korvath {
namespace {

using testing::LiveCamera;
using testing::PitchOnly;
using testing::PlaceBall;
using testing::StepUntilGoal;

/// Takes the keeper of `side`'s goal out of play: it stops following and stands off the pitch.
void StandKeeperAside(MatchFixture& w, TeamSide side) {
  GoalKeeper& keeper = w.pitch().keeper(side);
  keeper.SetCanProtect(false);
  keeper.transform().SetPosition(glm::vec3(40.0f, 0.0f, 0.0f));
}

/// Shoots the free ball from 8 m in front of `side`'s goal straight into it.
void ShootAtGoal(MatchFixture& w, TeamSide side, float xOffset = 0.0f) {
  const glm::vec3 line = w.data().pitch.GoalLineCentre(side);
  const glm::vec3 facing = w.data().pitch.GoalFacing(side);
  PlaceBall(w, line + facing * 8.0f + glm::vec3(xOffset, w.data().ball.radius, 0.0f));
  w.ball().SetShoot(-facing, 18.0f);
}

struct CageCase {
  TeamSide goalSide;
  MatchState state;
  bool counts;
};

class CageByState : public ::testing::TestWithParam<CageCase> {};

TEST_P(CageByState, ShotIntoTheCageCountsOnlyWhilePlayingAgainstTheGoalsSide) {
  const CageCase c = GetParam();
  MatchFixture w(PitchOnly());
  StandKeeperAside(w, c.goalSide);
  w.match().SetMatchState(c.state);
  ShootAtGoal(w, c.goalSide);

  const bool scored = StepUntilGoal(w, 3.0f);
  EXPECT_EQ(scored, c.counts);
  if (c.counts) {
    ASSERT_EQ(w.match().goals.size(), 1u);
    EXPECT_EQ(w.match().goals[0], c.goalSide);
  } else {
    // The ball did reach the cage: it rests inside, behind the goal line.
    const float depthPastLine = glm::dot(w.data().pitch.GoalLineCentre(c.goalSide) - w.ball().transform().position(),
                                         w.data().pitch.GoalFacing(c.goalSide));
    EXPECT_GT(depthPastLine, w.data().ball.radius);
  }
  EXPECT_EQ(w.world().errors().count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Goals, CageByState,
                         ::testing::Values(CageCase{TeamSide::Enemy, MatchState::Playing, true},
                                           CageCase{TeamSide::Player, MatchState::Playing, true},
                                           CageCase{TeamSide::Enemy, MatchState::Engagement, false},
                                           CageCase{TeamSide::Enemy, MatchState::Goal, false},
                                           CageCase{TeamSide::Enemy, MatchState::HalfTime, false},
                                           CageCase{TeamSide::Player, MatchState::Start, false},
                                           CageCase{TeamSide::Player, MatchState::End, false}));

TEST(Goal, OneEntryIsOneGoalAndStayingInsideCountsNothingMore) {
  MatchFixture w(PitchOnly());
  StandKeeperAside(w, TeamSide::Enemy);
  w.match().SetMatchState(MatchState::Playing);
  ShootAtGoal(w, TeamSide::Enemy);
  ASSERT_TRUE(StepUntilGoal(w, 3.0f));

  // Back in play with the ball still inside the cage: its Stay reports are no goal.
  w.match().SetMatchState(MatchState::Playing);
  w.harness().StepSeconds(1.0f);
  EXPECT_EQ(w.match().goals.size(), 1u);

  // Out of the cage and in again: a new goal.
  ShootAtGoal(w, TeamSide::Enemy, 1.5f);
  EXPECT_TRUE(StepUntilGoal(w, 3.0f));
  EXPECT_EQ(w.match().goals.size(), 2u);
}

TEST(Goal, ABallCarriedIntoTheCageByItsHolderCountsLikeAShot) {
  MatchFixture w(PitchOnly());
  w.SpawnTeams();
  StandKeeperAside(w, TeamSide::Enemy);
  BaseCharacter& carrier = w.character(TeamSide::Player, Role::Center);
  // Everyone else stands on the touchline, out of the way, with computer control off.
  float touchline = -12.0f;
  for (TeamSide side : {TeamSide::Player, TeamSide::Enemy}) {
    for (Role role : {Role::Left, Role::Center, Role::Right}) {
      BaseCharacter& c = w.character(side, role);
      c.automaticController()->SetEnabled(false);
      if (&c != &carrier) c.transform().SetPosition(glm::vec3(16.0f, 0.0f, touchline += 3.0f));
    }
  }
  const glm::vec3 line = w.data().pitch.GoalLineCentre(TeamSide::Enemy);
  const glm::vec3 inward = -w.data().pitch.GoalFacing(TeamSide::Enemy);  // from the pitch into the cage
  carrier.transform().SetPositionAndRotation(line - inward * 3.0f, engine::Transform::LookRotation(inward));
  PlaceBall(w, carrier.ballContainer()->transform().position());
  w.ball().CatchBy(&carrier);  // caught free: nobody held it before
  w.match().SetMatchState(MatchState::Playing);
  w.harness().StepSeconds(0.4f);  // the catch glide ends
  ASSERT_TRUE(w.match().goals.empty());
  ASSERT_EQ(w.ball().currentCharacter(), &carrier);
  ASSERT_EQ(w.ball().lastCharacter(), nullptr);

  // The holder walks in, ball in its hands, until it stands well inside the cage.
  const glm::vec3 inside = line + inward * (w.data().pitch.goal.depth - 0.6f);
  for (int step = 0; step < 60 && w.match().goals.empty(); ++step) {
    const glm::vec3 at = glm::mix(line - inward * 3.0f, inside, static_cast<float>(step + 1) / 60.0f);
    carrier.transform().SetPosition(at);
    w.harness().StepFrames(1);
  }
  ASSERT_EQ(w.match().goals.size(), 1u);
  EXPECT_EQ(w.match().goals[0], TeamSide::Enemy);
  EXPECT_EQ(w.ball().currentCharacter(), &carrier);  // the goal does not look at who holds it
  EXPECT_EQ(LiveCamera(w), "GoalCam");
  EXPECT_EQ(w.cameras().cameras.at("GoalCam")->follow.Get(), &carrier.gameObject());
  EXPECT_EQ(w.world().errors().count(), 0u);
}

TEST(Goal, BallThatMissesTheMouthNeverCounts) {
  MatchFixture w(PitchOnly());
  StandKeeperAside(w, TeamSide::Enemy);
  w.match().SetMatchState(MatchState::Playing);
  // Wide of the post, against the end wall beside the goal.
  ShootAtGoal(w, TeamSide::Enemy, w.data().pitch.goal.mouthWidth / 2.0f + 2.0f);
  EXPECT_FALSE(StepUntilGoal(w, 3.0f));
}

TEST(Goal, OnlyEnterOfTheBallTagActs) {
  MatchFixture w(PitchOnly());
  w.match().SetMatchState(MatchState::Playing);
  Goal& goal = w.pitch().goal(TeamSide::Enemy);
  engine::physics::Collider& ballCollider = *w.ball().physicCollider();

  goal.InCageDetected(DetectionStates::Stay, ballCollider, "Ball");
  goal.InCageDetected(DetectionStates::Exit, ballCollider, "Ball");
  goal.InCageDetected(DetectionStates::Enter, ballCollider, "Character");
  EXPECT_TRUE(w.match().goals.empty());

  goal.InCageDetected(DetectionStates::Enter, ballCollider, "Ball");
  ASSERT_EQ(w.match().goals.size(), 1u);
  EXPECT_EQ(w.match().goals[0], TeamSide::Enemy);
}

TEST(Goal, ContactWithoutABallOnItsBodyIsASceneError) {
  MatchFixture w(PitchOnly());
  w.match().SetMatchState(MatchState::Playing);
  engine::GameObject& stray = w.world().CreateObject("Stray");
  stray.AddComponent<engine::physics::Rigidbody>();
  auto& shape = stray.AddComponent<engine::physics::SphereCollider>(0.3f);
  EXPECT_THROW(w.pitch().goal(TeamSide::Enemy).OnGoalInRangeDetected(DetectionStates::Enter, shape),
               engine::MissingObject);
  EXPECT_TRUE(w.match().goals.empty());
}

/// Lays the ball still inside `side`'s cage outside play, then reports its entry in play.
void ScoreFromRestInside(MatchFixture& w, TeamSide side) {
  StandKeeperAside(w, side);  // its target follows the ball into the cage
  w.match().SetMatchState(MatchState::Engagement);
  const glm::vec3 inside = w.data().pitch.GoalLineCentre(side) - w.data().pitch.GoalFacing(side) * 1.2f;
  PlaceBall(w, inside + glm::vec3(0.0f, w.data().ball.radius, 0.0f));
  w.harness().StepSeconds(0.5f);
  ASSERT_TRUE(w.match().goals.empty());
  w.match().SetMatchState(MatchState::Playing);
  w.pitch().goal(side).InCageDetected(DetectionStates::Enter, *w.ball().physicCollider(), "Ball");
}

TEST(Goal, GoalRunsHalfSpeedForThreeRealSecondsOnTheGoalCamera) {
  MatchFixture w(PitchOnly());
  engine::camera::VirtualCamera* goalCam = w.cameras().cameras.at("GoalCam");
  engine::GameObject* framedBefore = goalCam->follow.Get();
  ScoreFromRestInside(w, TeamSide::Player);
  ASSERT_EQ(w.match().goals, std::vector<TeamSide>{TeamSide::Player});
  EXPECT_EQ(LiveCamera(w), "GoalCam");
  // Nobody ever held the ball: the goal camera keeps its targets.
  EXPECT_EQ(goalCam->follow.Get(), framedBefore);
  EXPECT_EQ(goalCam->lookAt.Get(), framedBefore);

  // From the next frame on, half speed until 3 s of real time have passed.
  EXPECT_FLOAT_EQ(w.world().time().wantedTimeScale(), 1.0f);
  w.harness().StepFrames(1);
  EXPECT_FLOAT_EQ(w.world().time().wantedTimeScale(), 0.5f);
  const double start = w.world().time().realtimeSinceStartup();
  ASSERT_TRUE(w.harness().StepUntil([&] { return w.world().time().wantedTimeScale() == 1.0f; }, 400));
  EXPECT_NEAR(w.world().time().realtimeSinceStartup() - start, Goal::kGoalSlowMotionSeconds, 2.0 / 60.0);
}

TEST(Goal, GoalThatEndsTheMatchStartsNoGoalCameraAndNoSlowMotion) {
  MatchFixture w(PitchOnly());
  w.match().nbGoalsToWin = 1;
  const std::string before = LiveCamera(w);
  ASSERT_NE(before, "GoalCam");
  ScoreFromRestInside(w, TeamSide::Enemy);
  ASSERT_EQ(w.match().matchState(), MatchState::End);
  for (int i = 0; i < 30; ++i) {
    w.harness().StepFrames(1);
    ASSERT_FLOAT_EQ(w.world().time().wantedTimeScale(), 1.0f) << "frame " << i;
  }
  EXPECT_EQ(LiveCamera(w), before);
}

TEST(Goal, TheBallsNextCollisionCutsTheGoalSlowMotionShort) {
  MatchFixture w(PitchOnly());
  ScoreFromRestInside(w, TeamSide::Enemy);
  const double goalAt = w.world().time().realtimeSinceStartup();
  w.harness().StepSeconds(1.0f);
  ASSERT_FLOAT_EQ(w.world().time().wantedTimeScale(), 0.5f);
  // Rolled into the back net, well before the span would end.
  w.ball().rigidbody()->SetVelocity(w.data().pitch.GoalFacing(TeamSide::Enemy) * -4.0f);
  ASSERT_TRUE(w.harness().StepUntil([&] { return w.world().time().wantedTimeScale() == 1.0f; }, 120));
  EXPECT_LT(w.world().time().realtimeSinceStartup() - goalAt, Goal::kGoalSlowMotionSeconds - 0.5);
}

TEST(Goal, ResetPutsThePivotTowardTheOriginAndTheKeeperOnItsTarget) {
  MatchFixture w(PitchOnly());
  PlaceBall(w, glm::vec3(12.0f, w.data().ball.radius, 20.0f));
  w.harness().StepSeconds(2.0f);
  Goal& goal = w.pitch().goal(TeamSide::Enemy);
  GoalKeeper& keeper = w.pitch().keeper(TeamSide::Enemy);
  keeper.transform().SetPosition(keeper.transform().position() + glm::vec3(0.7f, 0.0f, 0.0f));
  keeper.SetIsMoving(true);

  goal.ResetGoal();
  const engine::Transform& pivot = goal.pivotGoalKeeperTarget()->transform();
  const glm::vec3 towardOrigin = glm::normalize(-KvoHelper::WithoutY(pivot.position()));
  EXPECT_NEAR(glm::dot(pivot.forward(), towardOrigin), 1.0f, 1e-5f);
  engine::testing::ExpectNear(keeper.transform().position(), keeper.target()->transform().position(), 1e-5f);
  EXPECT_FALSE(keeper.isMoving());
}

}  // namespace
}  // namespace Korvath
