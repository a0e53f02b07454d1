// Goalkeepers: they follow their target on the pivot's arc toward the ball, face the ball,
// animate their slides by side, stop near the target, and save shots with their body alone.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/expect.h"
#include "game/common/kvo_helper.h"
#include "game/match/ball_script.h"
#include "game/match/goal.h"
#include "game/match/goal_keeper.h"
#include "tests/game/match/pitch_helpers.h"
#include "tests/game/support/match_fixture.h"
#include "tests/game/support/match_stand_in.h"

namespace Korvath {
namespace {

using engine::testing::ExpectNear;
using testing::LiveCamera;
using testing::PitchOnly;
using testing::PlaceBall;
using testing::StepUntilGoal;

// One resting place of the ball, given relative to a goal so that the same test serves both sides.
struct ArcCase {
  TeamSide side;
  /// Ball ground point, in goal-line coordinates: across (x) and distance in front of the line.
  float across;
  // Measured along the goal's facing, so a positive value lies on the pitch for either side.
  float ahead;
};

class KeeperArc : public ::testing::TestWithParam<ArcCase> {};

TEST_P(KeeperArc, KeeperSettlesOnTheArcPointTowardTheBallAndFacesIt) {
  const ArcCase c = GetParam();
  MatchFixture w(PitchOnly());
  const glm::vec3 line = w.data().pitch.GoalLineCentre(c.side);
  const glm::vec3 facing = w.data().pitch.GoalFacing(c.side);
  // The distance ahead turns with the side, while the across part is added on the world x axis for
  // both goals.
  const glm::vec3 ballGround = line + facing * c.ahead + glm::vec3(c.across, 0.0f, 0.0f);
  PlaceBall(w, ballGround + glm::vec3(0.0f, w.data().ball.radius, 0.0f));
  w.harness().StepSeconds(3.0f);

  const GoalKeeper& keeper = w.pitch().keeper(c.side);
  // The arc is a circle of keeperArcRadius around the goal-line centre, and the target is where
  // the line to the ball crosses it. For a ball at across -6 and ahead 6 the unit direction is
  // about (-0.71, 0.71), so the keeper belongs 0.71 radii to the side and 0.71 radii in front.
  const glm::vec3 arcPoint = line + glm::normalize(ballGround - line) * w.data().pitch.goal.keeperArcRadius;
  const glm::vec3 at = keeper.transform().position();
  // The keeper stops as soon as it is within checkDistance of its target, so it need not stand
  // exactly on the arc point; the extra millimetre absorbs rounding.
  EXPECT_LT(glm::distance(at, arcPoint), w.data().pitch.goalKeeper.checkDistance + 1e-3f)
      << "keeper at " << at.x << ", " << at.z << " instead of " << arcPoint.x << ", " << arcPoint.z;
  EXPECT_TRUE(keeper.hasReachedDestination());
  EXPECT_FALSE(keeper.isMoving());
  EXPECT_FALSE(keeper.animator()->GetBool(GoalKeeper::Moving));
  // Taken from where the keeper really stands, not from the goal-line centre, because the two
  // directions differ for a ball off to the side.
  const glm::vec3 toBall = glm::normalize(KvoHelper::WithoutY(ballGround - at));
  // A dot product above 0.9999 allows an error of about 0.8 degrees.
  EXPECT_GT(glm::dot(keeper.transform().forward(), toBall), 0.9999f);
}

// Far to the side the arc point sits almost on the goal line: the keeper follows the arc, not a
// line across the mouth.
INSTANTIATE_TEST_SUITE_P(Keepers, KeeperArc,
                         ::testing::Values(ArcCase{TeamSide::Player, 0.0f, 12.0f},
                                           ArcCase{TeamSide::Player, 15.0f, 3.0f},
                                           ArcCase{TeamSide::Player, -6.0f, 6.0f},
                                           ArcCase{TeamSide::Enemy, 9.0f, 14.0f},
                                           ArcCase{TeamSide::Enemy, -15.0f, 1.0f}));

TEST(GoalKeeper, IsMovingFollowsTheSlideAndTheAnimatorBoolFollowsIt) {
  MatchFixture w(PitchOnly());
  GoalKeeper& keeper = w.pitch().keeper(TeamSide::Enemy);
  // Lets the keeper come to rest first, so the slide seen later is caused by moving the ball.
  w.harness().StepFrames(5);
  ASSERT_FALSE(keeper.isMoving());

  PlaceBall(w, glm::vec3(-10.0f, w.data().ball.radius, 22.0f));
  // Long enough for the slide to begin and too short for it to end; the two seconds further down
  // let it finish.
  w.harness().StepFrames(3);
  EXPECT_TRUE(keeper.isMoving());
  EXPECT_TRUE(keeper.animator()->GetBool(GoalKeeper::Moving));
  w.harness().StepSeconds(2.0f);
  EXPECT_FALSE(keeper.isMoving());
  EXPECT_FALSE(keeper.animator()->GetBool(GoalKeeper::Moving));
  EXPECT_EQ(keeper.animator()->currentStateName(), "Guard");
}

struct SlideCase {
  float keeperYaw;  // degrees about +y; 0 faces +z
  // Given in world space, so the expected side depends on the yaw as well: the same +x step is a
  // slide to the right at yaw 0 and to the left at yaw 180.
  glm::vec3 slide;  // world direction of the step
  bool right;
};

class KeeperSlideSide : public ::testing::TestWithParam<SlideCase> {};

TEST_P(KeeperSlideSide, TriggerFollowsTheSignOfTheSlidesOwnX) {
  const SlideCase c = GetParam();
  MatchFixture w(PitchOnly());
  GoalKeeper& keeper = w.pitch().keeper(TeamSide::Player);
  keeper.transform().SetEulerAngles(glm::vec3(0.0f, c.keeperYaw, 0.0f));
  engine::Animator& animator = *keeper.animator();
  // Both triggers are cleared because setting up the match may have left one pending, which would
  // be read as the result of the call below.
  animator.ResetTrigger(GoalKeeper::Right);
  animator.ResetTrigger(GoalKeeper::Left);

  // Called directly and checked without stepping a frame, so the animator has no chance to consume
  // the trigger before it is read.
  keeper.AnimateMovement(c.slide);
  EXPECT_EQ(animator.GetBool(GoalKeeper::Right), c.right);
  EXPECT_EQ(animator.GetBool(GoalKeeper::Left), !c.right);
}

// The side comes from the slide's x in the keeper's own axes. At yaw 180 its right is world -x, so
// (-0.3, 0, -1) has an own x of +0.3 and fires Right, although most of the step goes forward. At
// yaw 90 its right is world -z, so a step along -z also fires Right.
INSTANTIATE_TEST_SUITE_P(Keepers, KeeperSlideSide,
                         ::testing::Values(SlideCase{0.0f, {1.0f, 0.0f, 0.0f}, true},
                                           SlideCase{0.0f, {-1.0f, 0.0f, 0.2f}, false},
                                           SlideCase{180.0f, {1.0f, 0.0f, 0.0f}, false},
                                           SlideCase{180.0f, {-0.3f, 0.0f, -1.0f}, true},
                                           SlideCase{90.0f, {0.0f, 0.0f, -1.0f}, true},
                                           // Straight ahead has no right-hand part: "Left".
                                           SlideCase{0.0f, {0.0f, 0.0f, 1.0f}, false}));

TEST(GoalKeeper, KeeperOnItsTargetFiresNothingAndStaysStill) {
  MatchFixture w(PitchOnly());
  // The reset puts the keeper exactly on its target, so there is no distance left to slide.
  w.pitch().goal(TeamSide::Player).ResetGoal();
  GoalKeeper& keeper = w.pitch().keeper(TeamSide::Player);
  const glm::vec3 start = keeper.transform().position();
  // The ball is on the kick-off spot, straight in front: the target does not move.
  for (int i = 0; i < 60; ++i) {
    w.harness().StepFrames(1);
    // Checked on every frame, because a short twitch that ends before the last frame would escape
    // a single check afterwards.
    ASSERT_FALSE(keeper.isMoving()) << "frame " << i;
    ASSERT_EQ(keeper.animator()->currentStateName(), "Guard") << "frame " << i;
  }
  ExpectNear(keeper.transform().position(), start, 1e-5f);
}

struct StepCase {
  glm::vec3 direction;
  float expectedStep;  // metres moved in one physics step, as a fraction of speed × step
};

class KeeperMoveStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(KeeperMoveStep, LongDirectionsAreCutToOneShortOnesSlowTheKeeper) {
  const StepCase c = GetParam();
  MatchFixture w(PitchOnly());
  // Ties one frame to one physics step, so a single StepFrames covers exactly one step of
  // movement.
  w.harness().SetFrameDelta(0.02f);  // one physics step per frame
  GoalKeeper& keeper = w.pitch().keeper(TeamSide::Enemy);
  // Stops the keeper from following the ball, so the Move call below is the sole cause of the
  // measured distance.
  keeper.SetCanProtect(false);
  w.harness().StepFrames(2);
  const glm::vec3 before = keeper.transform().position();
  // Move marks the keeper as moving at once, while the distance is covered in the next physics
  // step; that is why the position is read after stepping.
  keeper.Move(c.direction);
  EXPECT_TRUE(keeper.isMoving());
  w.harness().StepFrames(1);
  const float moved = glm::distance(keeper.transform().position(), before);
  // The length of the direction scales the step up to a limit of 1: (0.3, 0, 0.4) has length 0.5
  // and gives half a step, while (3, 0, 0) is cut to a full one.
  EXPECT_NEAR(moved, c.expectedStep * keeper.speed() * 0.02f, 1e-4f);
  ExpectNear(glm::normalize(keeper.transform().position() - before), glm::normalize(c.direction), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Keepers, KeeperMoveStep,
                         ::testing::Values(StepCase{{3.0f, 0.0f, 0.0f}, 1.0f}, StepCase{{0.0f, 0.0f, -1.0f}, 1.0f},
                                           StepCase{{0.3f, 0.0f, 0.4f}, 0.5f}, StepCase{{-0.05f, 0.0f, 0.0f}, 0.05f}));

TEST(GoalKeeper, KeeperThatCannotProtectNeitherMovesNorTurns) {
  MatchFixture w(PitchOnly());
  GoalKeeper& keeper = w.pitch().keeper(TeamSide::Enemy);
  keeper.SetCanProtect(false);
  const glm::vec3 position = keeper.transform().position();
  const glm::vec3 forward = keeper.transform().forward();
  // Far to the side, where a keeper that could protect would both slide along its arc and turn.
  PlaceBall(w, glm::vec3(12.0f, w.data().ball.radius, 24.0f));
  w.harness().StepSeconds(2.0f);
  ExpectNear(keeper.transform().position(), position, 1e-5f);
  ExpectNear(keeper.transform().forward(), forward, 1e-5f);
  EXPECT_FALSE(keeper.isMoving());
}

struct ShotCase {
  // Becomes part of the generated test name, so it has to be unique and made of letters and
  // digits.
  const char* name;
  glm::vec2 from;   // across, ahead of the Enemy goal line
  float aimAcross;  // where on the goal line the shot is aimed
  float force;
  bool scores;
};

class KeeperShots : public ::testing::TestWithParam<ShotCase> {};

TEST_P(KeeperShots, KeeperStopsShotsAtItAndIsBeatenInTheFarCorner) {
  const ShotCase c = GetParam();
  MatchFixture w(PitchOnly());
  // Entries into the cage count as goals just while the match is Playing; in another state the
  // scoring cases could not succeed.
  w.match().SetMatchState(MatchState::Playing);
  const glm::vec3 line = w.data().pitch.GoalLineCentre(TeamSide::Enemy);
  const glm::vec3 facing = w.data().pitch.GoalFacing(TeamSide::Enemy);
  const glm::vec3 from = line + facing * c.from.y + glm::vec3(c.from.x, w.data().ball.radius, 0.0f);
  PlaceBall(w, from);
  w.harness().StepSeconds(2.0f);  // the keeper takes its place for the ball at rest

  // Raised by the ball's radius like the starting point, so the shot runs level along the ground.
  const glm::vec3 aim = line + glm::vec3(c.aimAcross, w.data().ball.radius, 0.0f);
  w.ball().SetShoot(KvoHelper::WithoutY(glm::normalize(aim - from)), c.force);
  EXPECT_EQ(StepUntilGoal(w, 3.0f), c.scores);
}

// The keeper has settled on the line between goal centre and ball, so shots at the centre run into
// it. In FarCorner the ball at -6 draws it to that side, and the shot crosses from -6 to +3 over 9
// m, a 45 degree line that passes it. NearCornerFromTheCentre starts straight in front and goes
// 3.1 m wide of the middle.
INSTANTIATE_TEST_SUITE_P(Keepers, KeeperShots,
                         ::testing::Values(ShotCase{"Central", {0.0f, 10.0f}, 0.0f, 20.0f, false},
                                           ShotCase{"FromTheRight", {6.0f, 8.0f}, 0.0f, 20.0f, false},
                                           ShotCase{"FarCorner", {-6.0f, 9.0f}, 3.0f, 22.0f, true},
                                           ShotCase{"NearCornerFromTheCentre", {0.0f, 7.0f}, -3.1f, 23.0f, true}),
                         [](const ::testing::TestParamInfo<ShotCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace Korvath
