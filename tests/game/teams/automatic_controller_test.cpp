// Computer control: targets by team state with the scattered spots, movement along the facing
// until the arrival distance, the range-zone reactions and the timed action routines.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/log_capture.h"
#include "game/match/ball_script.h"
#include "game/match/goal.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"
#include "tests/game/support/match_stand_in.h"
#include "tests/game/teams/team_test_support.h"

namespace Korvath {
namespace {

using Kind = AutomaticController::RoutineKind;

// Ignores height: (0, 0, 0) and (3, 9, 4) are 5 apart.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// Sets up each row in a match of its own, plans once with SetTarget and turns the resulting target
// pointer into a word that can be compared with the table.
TEST(AutomaticController, TargetsFollowTheTeamState) {
  struct Case {
    TeamState state;
    bool closestToBall;
    const char* target;  // "ball", "attack", "defense" or "none"
  };
  const Case cases[] = {
      {TeamState::Default, false, "none"},      {TeamState::Attack, false, "attack"},
      {TeamState::Defense, false, "defense"},   {TeamState::Defense, true, "ball"},
      {TeamState::Recuperation, false, "ball"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(ToString(test.state)) + (test.closestToBall ? " (closest)" : ""));
    MatchFixture f(QuietOptions());
    SpawnQuietly(f);
    BaseCharacter& c = f.character(TeamSide::Enemy, Role::Right);
    AutomaticController& ai = *c.automaticController();
    // The same Defense state gives two different targets, so the setup decides by position: half a
    // metre from the ball for the closest defender, far up the pitch for one that has to fall back
    // to its spot.
    if (test.closestToBall) {
      Place(c, f.ball().transform().position() + glm::vec3(0.5f, 0, 0));
      f.ball().CatchBy(&f.character(TeamSide::Player, Role::Center));  // Enemy defends, Right is closest
    } else if (test.state == TeamState::Defense) {
      Place(c, glm::vec3(14, 0, 25));
      f.ball().CatchBy(&f.character(TeamSide::Player, Role::Center));
    }
    ai.SetTarget(test.state);
    // Default takes its word from the state alone, and targetReached below is what tells that row
    // apart. A pointer that is neither the ball nor a spot becomes "other", which no row expects.
    const std::string target = test.state == TeamState::Default               ? "none"
                               : ai.currentTarget() == &f.ball().gameObject() ? "ball"
                               : ai.currentTarget() == ai.attackSpot()        ? "attack"
                               : ai.currentTarget() == ai.defenseSpot()       ? "defense"
                                                                              : "other";
    EXPECT_EQ(target, test.target);
    // Without a target the character counts as arrived; with one, planning has to clear the flag
    // even if it stands close by.
    EXPECT_EQ(ai.targetReached(), test.state == TeamState::Default);
    // Both spots are checked in each row. A spot that this plan did not move is 0 away from its
    // original position and passes as well.
    EXPECT_LE(FlatDistance(ai.attackSpot()->transform().position(), ai.attackSpotOriginalPosition()), 5.0f);
    EXPECT_LE(FlatDistance(ai.defenseSpot()->transform().position(), ai.defenseSpotOriginalPosition()), 5.0f);
  }
}

// Replans 2000 times and checks the statistics of the distance from the original position: its
// maximum, its mean and the share in the inner half of the radius.
TEST(AutomaticController, EveryReplanScattersTheSpotUniformlyOverTheFiveMetreDisc) {
  MatchFixture f(QuietOptions(5));
  SpawnQuietly(f);
  AutomaticController& ai = *f.character(TeamSide::Player, Role::Left).automaticController();
  const glm::vec3 home = ai.attackSpotOriginalPosition();
  double sum = 0.0;
  float farthest = 0.0f;
  int inner = 0;
  constexpr int kDraws = 2000;
  for (int i = 0; i < kDraws; ++i) {
    // Each scatter has to start from the original position. Offsets added to the previous spot
    // would wander off and break the 5 metre limit below.
    ai.SetTarget(TeamState::Attack);
    const glm::vec3 at = ai.attackSpot()->transform().position();
    EXPECT_EQ(at.y, home.y);
    const float d = FlatDistance(at, home);
    sum += d;
    farthest = std::max(farthest, d);
    inner += d < 2.5f ? 1 : 0;
  }
  EXPECT_LE(farthest, 5.0f);
  // The ring beyond 4.8 holds 1 - (4.8 / 5)² = 7.8% of the disc, so 2000 uniform draws practically
  // cannot miss it.
  EXPECT_GT(farthest, 4.8f);
  // The mean distance in a uniform disc is two thirds of the radius, 3.33. Drawing the radius
  // itself uniformly would give 2.5, far outside the tolerance.
  EXPECT_NEAR(sum / kDraws, 5.0 * 2.0 / 3.0, 0.15);              // uniform over the disc, not the radius
  // Half the radius covers (2.5 / 5)² = 0.25 of the area; a uniformly drawn radius would put 0.5
  // of the draws there.
  EXPECT_NEAR(static_cast<double>(inner) / kDraws, 0.25, 0.04);  // a quarter of the area
}

// Follows one run from its first physics step to the stand at the spot. The start faces away from
// the target, so that running along the facing can be told from running straight at the target.
TEST(AutomaticController, RunsAlongItsFacingAndStandsFacingTheBallWithinOneMetre) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f);
  BaseCharacter& c = f.character(TeamSide::Player, Role::Right);
  AutomaticController& ai = *c.automaticController();
  Place(c, glm::vec3(10, 0, -10), glm::vec3(0, 0, -1));  // facing away from the target
  ai.SetTarget(TeamState::Attack);
  // Read after SetTarget, because planning scatters the spot again and an earlier copy would be
  // out of date.
  const glm::vec3 spot = ai.attackSpot()->transform().position();
  // A step turns it part of the way, then it runs along its new facing, still away from the spot.
  f.harness().StepFrames(2);  // one physics step
  const glm::vec3 v = c.rigidbody()->velocity();
  // A dot product above 0.9 means that velocity and facing differ by less than about 26 degrees.
  EXPECT_GT(glm::dot(glm::normalize(v), c.transform().forward()), 0.9f);
  EXPECT_LT(v.z, 0.0f);
  // The facing started with x = 0, so this shows that the turn has begun, while the negative z
  // velocity above shows that it is not finished.
  EXPECT_GT(c.transform().forward().x, 0.1f);
  ASSERT_TRUE(f.harness().StepUntil([&] { return ai.targetReached(); }, 60 * 20));
  // The distance includes height here, and 0.2 is slack on top of the arrival distance.
  EXPECT_LT(glm::distance(c.transform().position(), spot), AutomaticController::kArrivalDistance + 0.2f);
  f.harness().StepSeconds(2.0f);
  EXPECT_FALSE(c.IsMoving());
  glm::vec3 toBall = f.ball().transform().position() - c.transform().position();
  // Flattened before normalizing, so that the ball's height does not lower the dot product; 0.95
  // allows about 18 degrees.
  toBall.y = 0;
  EXPECT_GT(glm::dot(glm::normalize(toBall), c.transform().forward()), 0.95f);
}

// Starts a pass routine first and then leaves play, so that the test covers stopping a running
// routine and not just refusing a new one.
TEST(AutomaticController, OutsidePlayNothingMovesAndRoutinesStop) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f);
  BaseCharacter& holder = f.character(TeamSide::Enemy, Role::Center);
  f.ball().CatchBy(&holder);  // Attack: a pass routine starts
  ASSERT_EQ(holder.automaticController()->runningRoutine(), Kind::Pass);
  f.match().SetMatchState(MatchState::Goal);
  // Taken after the state change, so that movement before it does not count.
  const glm::vec3 before = holder.transform().position();
  // Three seconds is longer than the 2.05 within which a routine without cool-down passes in the
  // next test, so a routine still alive would have shown itself.
  f.harness().StepSeconds(3.0f);
  EXPECT_EQ(holder.automaticController()->runningRoutine(), Kind::None);
  EXPECT_EQ(f.ball().currentCharacter(), &holder);  // never passed
  EXPECT_LT(glm::distance(before, holder.transform().position()), 0.05f);
}

// Measures the time from the catch to the recorded pass. The draw and the cool-down run side by
// side: with 7 seconds of cool-down the pass comes by 7.1, whereas adding a draw of at least 1
// second would make it 8 or more.
TEST(AutomaticController, ARoutineWaitsForItsDrawAndTheSidesCoolDown) {
  struct Case {
    float coolDown;
    float earliest, latest;  // scaled seconds until the pass
  };
  for (const Case& test : {Case{0.0f, 1.0f, 2.05f}, Case{7.0f, 7.0f, 7.1f}}) {
    SCOPED_TRACE(test.coolDown);
    // Several seeds give several draws, and the same bounds have to hold for them.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
      MatchFixture f(QuietOptions(seed));
      SpawnQuietly(f);
      BaseCharacter& holder = f.character(TeamSide::Player, Role::Center);
      holder.rigidbody()->SetConstraints(engine::physics::RigidbodyConstraints::FreezeAll);  // stays far from goal
      // Set before the catch, because the catch is what starts the routine and the measured time.
      f.team(TeamSide::Player).PassCoolDown = test.coolDown;
      // Everyone else stands aside with computer control off, so the holder keeps the ball.
      float aside = -15.0f;
      for (TeamSide side : {TeamSide::Player, TeamSide::Enemy}) {
        for (Role role : {Role::Left, Role::Center, Role::Right}) {
          BaseCharacter& other = f.character(side, role);
          if (&other == &holder) continue;
          other.automaticController()->SetEnabled(false);
          // The five others stand in a row at x = -15, -9, -3, 3 and 9, six metres apart.
          Place(other, glm::vec3(aside, 0, 28));
          aside += 6.0f;
        }
      }
      // Attached before the catch so that the holder's first action is recorded.
      ActionRecorder& actions = ActionRecorder::On(f, TeamSide::Player);
      const double start = f.world().time().time();
      f.ball().CatchBy(&holder);
      ASSERT_TRUE(f.harness().StepUntil([&] { return !actions.actions.empty(); }, 60 * 10));
      const double waited = f.world().time().time() - start;
      // Time advances in steps, hence the small slack at both ends.
      EXPECT_GE(waited, test.earliest - 0.02);
      EXPECT_LE(waited, test.latest);
      EXPECT_EQ(actions.actions.front(), SoccerAction::Pass);
    }
  }
}

// Calls the range reaction directly with colliders instead of moving characters, so the order of
// the detections is fixed and no time passes between them.
TEST(AutomaticController, TheOpponentsGoalReplacesAPassRoutineButAnOpponentDoesNotReplaceAShot) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f);
  BaseCharacter& holder = f.character(TeamSide::Player, Role::Center);
  AutomaticController& ai = *holder.automaticController();
  f.ball().CatchBy(&holder);
  ASSERT_EQ(ai.runningRoutine(), Kind::Pass);
  engine::physics::Collider& ownGoal =
      *f.pitch().goal(TeamSide::Player).gameObject().GetComponent<engine::physics::Collider>();
  engine::physics::Collider& theirGoal =
      *f.pitch().goal(TeamSide::Enemy).gameObject().GetComponent<engine::physics::Collider>();

  // A holder ignores its own goal: the pass routine from the catch goes on.
  ai.InRangeDetectedIA(DetectionStates::Enter, ownGoal, "Goal");
  EXPECT_EQ(ai.runningRoutine(), Kind::Pass);
  ai.InRangeDetectedIA(DetectionStates::Enter, theirGoal, "Goal");
  EXPECT_EQ(ai.runningRoutine(), Kind::Shoot);
  // Once a shot is planned, neither an opponent coming into range nor a further report of the same
  // goal changes the kind of routine.
  ai.InRangeDetectedIA(DetectionStates::Enter, BodyOf(f.character(TeamSide::Enemy, Role::Left)), "Character");
  ai.InRangeDetectedIA(DetectionStates::Stay, theirGoal, "Goal");
  EXPECT_EQ(ai.runningRoutine(), Kind::Shoot);
}

// Uses a defender that is not the closest to the ball, since the closest one chases it anyway and
// the detection would change nothing.
TEST(AutomaticController, ABallHeldByAnOpponentInRangeBringsAChaseAndATackleRoutine) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f);
  BaseCharacter& defender = f.character(TeamSide::Player, Role::Center);  // not the closest to the ball
  AutomaticController& ai = *defender.automaticController();
  f.ball().CatchBy(&f.character(TeamSide::Enemy, Role::Center));
  ai.SetTarget(TeamState::Defense);
  // Guards the setup: if the ball were already the target, the chase check below would prove
  // nothing.
  ASSERT_NE(ai.currentTarget(), &f.ball().gameObject());

  ai.InRangeDetectedIA(DetectionStates::Enter, BallTrigger(f), "Ball");
  EXPECT_EQ(ai.currentTarget(), &f.ball().gameObject());
  EXPECT_EQ(ai.runningRoutine(), Kind::Tackle);
  // Leaving the range plans again from the team state, which drops the tackle and sends the
  // defender back to its spot.
  ai.InRangeDetectedIA(DetectionStates::Exit, BallTrigger(f), "Ball");
  EXPECT_EQ(ai.runningRoutine(), Kind::None);  // re-planned
  EXPECT_EQ(ai.currentTarget(), ai.defenseSpot());

  // A mate's ball in range is ignored.
  f.ball().CatchBy(&f.character(TeamSide::Player, Role::Right));
  // Clears what the catch started, so that a routine seen afterwards could come only from the
  // detection.
  ai.SetTarget(TeamState::Attack);
  ai.InRangeDetectedIA(DetectionStates::Enter, BallTrigger(f), "Ball");
  EXPECT_EQ(ai.runningRoutine(), Kind::None);
}

// Reports a bare collider under the three known tags; each report has to be logged and to leave
// target and routine as they were.
TEST(AutomaticController, ATaggedObjectWithoutItsComponentIsLoggedAndIgnored) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f);
  BaseCharacter& holder = f.character(TeamSide::Player, Role::Center);
  AutomaticController& ai = *holder.automaticController();
  f.ball().CatchBy(&holder);
  // The catch started a pass routine. Planning for Defense removes it, so that one started by a
  // stray report would be noticed.
  ai.SetTarget(TeamState::Defense);  // no routine, the defence spot as target
  const engine::GameObject* target = ai.currentTarget();
  engine::physics::Collider& stray =
      f.world().CreateObject("Stray").AddComponent<engine::physics::SphereCollider>(0.5f);
  // Created after the setup, so that messages from spawning are not counted.
  engine::testing::LogCapture log(f.world().log());

  for (const char* tag : {"Ball", "Goal", "Character"}) {
    SCOPED_TRACE(tag);
    for (DetectionStates state : {DetectionStates::Enter, DetectionStates::Stay, DetectionStates::Exit}) {
      ai.InRangeDetectedIA(state, stray, tag);
    }
    // One message for each of Enter, Stay and Exit.
    EXPECT_EQ(log.Count("NotSupposedToHappen"), 3);
    EXPECT_EQ(ai.currentTarget(), target);
    EXPECT_EQ(ai.runningRoutine(), Kind::None);
    // Without clearing, the next tag would count 6 instead of 3.
    log.Clear();
  }
  ai.InRangeDetectedIA(DetectionStates::Enter, stray, "Wall");  // other tags: ignored silently
  EXPECT_EQ(log.Count("NotSupposedToHappen"), 0);
}

// Switches the controller off and on without a time step between, so the new routine has to come
// from SetEnabled itself and not from a later update or ball event.
TEST(AutomaticController, EnablingOnAHolderInAttackStartsAPassRoutineAtOnce) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f);
  BaseCharacter& holder = f.character(TeamSide::Enemy, Role::Left);
  f.ball().CatchBy(&holder);
  AutomaticController& ai = *holder.automaticController();
  ai.SetEnabled(false);
  EXPECT_EQ(ai.runningRoutine(), Kind::None);
  ai.SetEnabled(true);
  EXPECT_EQ(ai.runningRoutine(), Kind::Pass);
}

// Frees the ball in play by a catch and a pass, checks that the six characters target it, then
// lets the match run until somebody holds it.
TEST(AutomaticController, InAFreeBallScrambleEveryoneRunsAtTheBallAndTheFirstTouchWins) {
  MatchFixture f(QuietOptions(9));
  SpawnQuietly(f);
  f.ball().ResetBall();
  // The ball becomes free in play: everyone recovers it.
  f.ball().CatchBy(&f.character(TeamSide::Enemy, Role::Center));
  // Passing releases the ball, which puts both teams into Recuperation at once; no frame is
  // stepped before the checks.
  f.character(TeamSide::Enemy, Role::Center).PassToPosition(glm::vec3(0, 0, 0));
  for (TeamSide side : {TeamSide::Player, TeamSide::Enemy}) {
    EXPECT_EQ(f.team(side).teamState(), TeamState::Recuperation);
    for (Role role : {Role::Left, Role::Center, Role::Right}) {
      EXPECT_EQ(f.character(side, role).automaticController()->currentTarget(), &f.ball().gameObject());
    }
  }
  // Gives up after 900 frames, so a scramble that nobody wins fails instead of hanging.
  ASSERT_TRUE(f.harness().StepUntil([&] { return f.ball().currentCharacter() != nullptr; }, 60 * 15));
  // Holds whoever got there first: the Player side then either attacks or defends.
  EXPECT_NE(f.team(TeamSide::Player).teamState(), TeamState::Recuperation);
}

}  // namespace
}  // namespace Korvath
