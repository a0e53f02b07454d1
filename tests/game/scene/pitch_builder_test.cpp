// The pitch as built from data: objects on their layers with their tags, goals at the ends
// facing into the pitch, a ground that holds the ball, walls that keep it in, a free ball.

#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/testing/expect.h"
#include "game/match/ball_script.h"
#include "game/match/goal.h"
#include "game/match/goal_keeper.h"
#include "game/teams/sub_detector.h"
#include "tests/game/match/pitch_helpers.h"
#include "tests/game/support/level_stand_in.h"
#include "tests/game/support/match_fixture.h"
#include "tests/game/support/match_stand_in.h"

namespace Korvath {
namespace {

namespace layers = engine::physics::layers;
using engine::testing::ExpectNear;
using testing::LiveCamera;
using testing::PitchOnly;
using testing::PlaceBall;
using testing::StepUntilGoal;

// One row of the layer plan. The path doubles as the trace label, so a failed row names its
// object.
struct PlacedObject {
  const char* path;  // under the game root
  int layer;
  const char* tag;
};

TEST(PitchBuilder, ObjectsSitOnTheirPlannedLayersWithTheirTags) {
  MatchFixture w(PitchOnly());
  engine::GameObject& root = w.game().gameObject();
  const PlacedObject objects[] = {
      {"Pitch/Ground", layers::kGround, "Untagged"},
      {"Pitch/Walls/Left", layers::kWalls, "Untagged"},
      {"Pitch/Walls/EnemyEndRight", layers::kWalls, "Untagged"},
      {"Pitch/GoalPlayer", layers::kGoals, "Goal"},
      {"Pitch/GoalEnemy", layers::kGoals, "Goal"},
      {"Pitch/GoalEnemy/Detection/InCage", layers::kCageZones, "Untagged"},
      {"Pitch/GoalPlayer/GoalKeeper", layers::kKeepers, "Untagged"},
      {"Ball", layers::kBall, "Ball"},
  };
  // A missing object ends the test at the ASSERT, because the lines after it dereference the
  // pointer. A wrong layer or tag only fails its row, and the remaining rows are still checked.
  for (const PlacedObject& o : objects) {
    SCOPED_TRACE(o.path);
    engine::GameObject* object = root.FindPath(o.path);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->layer(), o.layer);
    EXPECT_EQ(object->tag(), o.tag);
  }
  // The plan is in force: the cage zone pairs with the ball and nothing else that moves.
  const engine::physics::PhysicsWorld& physics = w.world().Get<engine::physics::PhysicsWorld>();
  EXPECT_TRUE(physics.LayersCollide(layers::kCageZones, layers::kBall));
  // The pairing is tested on the physics world itself, since correct layers on the objects alone
  // would not show which layers collide.
  EXPECT_FALSE(physics.LayersCollide(layers::kCageZones, layers::kCharacters));
  EXPECT_FALSE(physics.LayersCollide(layers::kCageZones, layers::kKeepers));
}

// Both sides are compared with the positions and facings that the pitch data computes, so changed
// dimensions in the data need no change here.
TEST(PitchBuilder, GoalsFaceIntoThePitchFromTheEndsOfTheLongAxis) {
  MatchFixture w(PitchOnly());
  for (TeamSide side : {TeamSide::Player, TeamSide::Enemy}) {
    SCOPED_TRACE(ToString(side));
    const Goal& goal = w.pitch().goal(side);
    EXPECT_EQ(goal.teamSide, side);
    ExpectNear(goal.transform().position(), w.data().pitch.GoalLineCentre(side));
    ExpectNear(goal.transform().forward(), w.data().pitch.GoalFacing(side));
    // The two goal lines lie at opposite signs of z, so the absolute value lets one expectation of
    // half the length serve both.
    EXPECT_FLOAT_EQ(std::abs(goal.transform().position().z), w.data().pitch.length / 2.0f);

    const auto* zone = goal.gameObject().FindPath("Detection/InCage")->GetComponent<SubDetector>();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->detectionID, "InCage");
    EXPECT_EQ(zone->AcceptedTags, std::vector<std::string>{"Ball"});
    EXPECT_TRUE(zone->collider()->isTrigger());

    const GoalKeeper& keeper = w.pitch().keeper(side);
    EXPECT_EQ(keeper.target()->transform().parent(), &goal.pivotGoalKeeperTarget()->transform());
    // The distance is measured from the goal's own position, while the target's parent is the
    // pivot. Moving the pivot away from the goal without adjusting the target's offset would
    // therefore fail here.
    EXPECT_NEAR(glm::distance(keeper.target()->transform().position(), goal.transform().position()),
                w.data().pitch.goal.keeperArcRadius, 1e-4f);
    EXPECT_TRUE(keeper.rigidbody()->isKinematic());
    EXPECT_NE(keeper.colorSetter(), nullptr);
    EXPECT_FLOAT_EQ(keeper.speed(), w.data().pitch.goalKeeper.speed);

    const engine::GameObject& engagement = w.pitch().engagement(side);
    ExpectNear(engagement.transform().position(), w.data().pitch.Side(side).engagement.position);
  }
  // Default is a named side that owns no goal, and 7 is a value outside the named ones. Both have
  // to throw, because these accessors return references and have no null to give back. The cast to
  // void discards the result that is never reached.
  EXPECT_THROW((void)w.pitch().goal(TeamSide::Default), engine::ArgumentOutOfRange);
  EXPECT_THROW((void)w.pitch().engagement(static_cast<TeamSide>(7)), engine::ArgumentOutOfRange);
}

TEST(PitchBuilder, BallStartsFreeOnTheKickOffSpotUnderTheGameRoot) {
  MatchFixture w(PitchOnly());
  const BallScript& ball = w.ball();
  EXPECT_EQ(ball.gameObject().parent(), &w.game().gameObject());
  ExpectNear(ball.transform().position(), w.data().pitch.kickOffSpot);
  // This compares identity, not position: the ball's global container has to be the very kick-off
  // spot object that the pitch holds.
  EXPECT_EQ(ball.ballContainerGlobal(), w.pitch().kickOffSpot);
  // Free means moved by physics: not kinematic, under gravity, with an enabled solid collider. A
  // held ball is the opposite case and is kinematic, as in the ArenaBounds test below.
  EXPECT_FALSE(ball.rigidbody()->isKinematic());
  EXPECT_TRUE(ball.rigidbody()->useGravity());
  EXPECT_FLOAT_EQ(ball.rigidbody()->mass(), w.data().ball.mass);
  EXPECT_TRUE(ball.physicCollider()->enabled());
  EXPECT_FALSE(ball.physicCollider()->isTrigger());
  EXPECT_TRUE(ball.trailRenderer()->enabled());
  EXPECT_EQ(w.pitch().terrain->sharedMaterial(0), w.data().pitch.groundMaterial);
}

TEST(PitchBuilder, DroppedBallComesToRestOnTheGround) {
  MatchFixture w(PitchOnly());
  PlaceBall(w, glm::vec3(5.0f, 3.0f, -4.0f));
  w.harness().StepSeconds(4.0f);
  const glm::vec3 at = w.ball().transform().position();
  // The transform is the ball's centre, so at rest on a surface at height 0 it sits one radius up.
  // The speed check below is needed as well, since a bouncing ball also passes through this
  // height.
  EXPECT_NEAR(at.y, w.data().ball.radius, 0.02f);
  EXPECT_LT(glm::length(w.ball().rigidbody()->velocity()), 0.05f);
  EXPECT_EQ(w.world().errors().count(), 0u);
}

struct WallCase {
  const char* name;
  glm::vec3 from;
  glm::vec3 velocity;
};

class WallBounce : public ::testing::TestWithParam<WallCase> {};

// The flag is kept across frames, so a ball that leaves and comes back still fails; looking only
// at the final position would miss that. The limits apply to the ball's centre.
TEST_P(WallBounce, BallSentAtAWallStaysOnThePitch) {
  const WallCase c = GetParam();
  MatchFixture w(PitchOnly());
  PlaceBall(w, c.from);
  w.ball().rigidbody()->SetVelocity(c.velocity);
  bool touchedOutside = false;
  for (int i = 0; i < 240; ++i) {
    w.harness().StepFrames(1);
    const glm::vec3 at = w.ball().transform().position();
    touchedOutside =
        touchedOutside || std::abs(at.x) > w.data().pitch.width / 2.0f || std::abs(at.z) > w.data().pitch.length / 2.0f;
  }
  EXPECT_FALSE(touchedOutside);
  // The end cases are aimed beside the goal, so a recorded goal would mean that the ball got into
  // the mouth or that a zone reaches too far.
  EXPECT_TRUE(w.match().goals.empty());
}

// The last argument turns the case name into the test name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Walls, WallBounce,
                         ::testing::Values(WallCase{"Side", {10.0f, 0.3f, 5.0f}, {25.0f, 0.0f, 3.0f}},
                                           WallCase{"OtherSide", {-10.0f, 0.3f, -8.0f}, {-25.0f, 0.0f, -6.0f}},
                                           WallCase{"EndBesideTheGoal", {9.0f, 0.3f, 20.0f}, {0.0f, 0.0f, 25.0f}},
                                           WallCase{
                                               "PlayerEndBesideTheGoal", {-12.0f, 0.3f, -20.0f}, {0.0f, 0.0f, -25.0f}}),
                         [](const ::testing::TestParamInfo<WallCase>& p) { return std::string(p.param.name); });

// A holder pressed against a wall carries the ball at its container, into or through the wall
// (a held ball collides with nothing); released there, the ball must come back on the pitch
// (inside a cage it stays in the cage), never out where nobody reaches it.
struct ReleaseCase {
  const char* name;
  glm::vec3 at;
  glm::vec3 velocity;
  // Chooses the limit along z: the back of the cage when true, the goal line when false. The limit
  // along x is the same for both.
  bool inCage;
};

class ReleasedInAWall : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleasedInAWall, FreeBallIsPutBackInsideTheWalls) {
  const ReleaseCase c = GetParam();
  MatchFixture w(PitchOnly());
  PlaceBall(w, c.at);
  w.ball().rigidbody()->SetVelocity(c.velocity);
  const float halfWidth = w.data().pitch.width / 2.0f;
  const float halfLength = w.data().pitch.length / 2.0f;
  const float cageBack = halfLength + w.data().pitch.goal.depth;
  // A ball placed in or behind a wall starts past the limits, so checking before this step would
  // fail on the starting position itself.
  w.harness().StepFrames(2);  // the first physics step
  for (int i = 0; i < 120; ++i) {
    // The position is read before the frame is stepped, so "frame 0" is the state left by the two
    // frames above. The ASSERTs stop at the first bad frame instead of repeating the failure up to
    // 120 times.
    const glm::vec3 at = w.ball().transform().position();
    w.harness().StepFrames(1);
    ASSERT_LE(std::abs(at.x), halfWidth) << "frame " << i;
    ASSERT_LE(std::abs(at.z), c.inCage ? cageBack : halfLength) << "frame " << i;
  }
}

// All four velocities point outwards, so the ball's own motion cannot bring it back. For example,
// the side case starts at x = 18.4 and moves at +15 along x, further away from the pitch.
INSTANTIATE_TEST_SUITE_P(
    Walls, ReleasedInAWall,
    ::testing::Values(ReleaseCase{"InsideTheEndWallBesideTheGoal", {4.5f, 0.35f, 30.4f}, {0.0f, 0.0f, 20.0f}, false},
                      ReleaseCase{"BehindThePlayerEndWall", {-9.0f, 0.35f, -31.5f}, {0.0f, 0.0f, -15.0f}, false},
                      ReleaseCase{"InsideTheSideWall", {18.4f, 0.35f, 3.0f}, {15.0f, 0.0f, 0.0f}, false},
                      ReleaseCase{"InTheCageGoingBack", {0.5f, 0.35f, 31.0f}, {0.0f, 0.0f, 10.0f}, true}),
    [](const ::testing::TestParamInfo<ReleaseCase>& p) { return std::string(p.param.name); });

// The position is the one used by the first release case above, where a free ball must be moved.
// Here the kinematic flag alone has to prevent that. It is set before the ball is placed, so no
// physics step sees a free ball at that spot.
TEST(ArenaBounds, LeavesAHeldBallToItsHolder) {
  MatchFixture w(PitchOnly());
  BallScript& ball = w.ball();
  ball.rigidbody()->SetKinematic(true);  // held: carried wherever its container goes
  const glm::vec3 carried(4.5f, 0.35f, 30.4f);
  ball.transform().SetPosition(carried);
  w.harness().StepFrames(3);
  ExpectNear(ball.transform().position(), carried, 1e-4f);
}

}  // namespace
}  // namespace Korvath
