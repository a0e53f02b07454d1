// The ball: possession bookkeeping and its event, the cameras it drives, passes, shots, the
// dribble push, goals (with the goal camera's framing when nobody or only a catcher held the
// ball) and kick-off placement.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/virtual_camera.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/trail_renderer.h"
#include "engine/testing/expect.h"
#include "game/match/ball_effects.h"
#include "game/match/ball_script.h"
#include "game/player/slow_motion_manager.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"
#include "tests/game/match/pitch_helpers.h"
#include "tests/game/support/level_stand_in.h"
#include "tests/game/support/match_fixture.h"
#include "tests/game/support/match_stand_in.h"
#include "tests/game/support/player_stand_in.h"

namespace Korvath {
namespace {

using engine::testing::ExpectNear;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::LiveCamera;
using testing::PitchOnly;
using testing::PlaceBall;

constexpr Role kRoles[] = {Role::Left, Role::Center, Role::Right};

/// Both teams spawned with computer control off (nobody moves unless a test says so), the
/// match in `state`, and a recorder of the ball's possession events.
struct QuietMatch {
  // The possession listener is added last, so `events` starts empty whatever the spawning and the
  // change of state raise.
  explicit QuietMatch(MatchState state = MatchState::Playing) : f(PitchOnly()) {
    f.SpawnTeams();
    for (TeamSide side : {TeamSide::Player, TeamSide::Enemy}) {
      for (Role role : kRoles) f.character(side, role).automaticController()->SetEnabled(false);
    }
    f.match().SetMatchState(state);
    // The listener captures `this`, so a QuietMatch has to stay where it was built; a copy would
    // leave the events going to the first object.
    f.ball().BallPossessionChanged.Add(
        this, std::function<void(TeamSide)>([this](TeamSide side) { events.push_back(side); }));
  }
  BaseCharacter& c(TeamSide side, Role role = Role::Center) { return f.character(side, role); }

  MatchFixture f;
  std::vector<TeamSide> events;
};

// Checks the hold from both ends, the ball's and the character's, and that physics has let go: a
// kinematic body without gravity or collider moves only with the container it is parented to. The
// trail is expected off as well, so this does not fit a held ball whose wind look has been
// switched on.
void ExpectHeldBy(const BallScript& ball, const BaseCharacter& holder) {
  EXPECT_EQ(ball.currentCharacter(), &holder);
  EXPECT_TRUE(holder.HasBall());
  EXPECT_EQ(ball.gameObject().parent(), holder.ballContainer());
  EXPECT_TRUE(ball.rigidbody()->isKinematic());
  EXPECT_FALSE(ball.rigidbody()->useGravity());
  EXPECT_FALSE(ball.physicCollider()->enabled());
  EXPECT_FALSE(ball.trailRenderer()->enabled());
}

// The mirror of ExpectHeldBy, with the ball back under the game's root object. The last holder and
// the velocity are left to the caller, since they differ between a pass, a shot and a reset.
void ExpectFree(const BallScript& ball, const engine::GameObject& gameRoot) {
  EXPECT_EQ(ball.currentCharacter(), nullptr);
  EXPECT_EQ(ball.gameObject().parent(), &gameRoot);
  EXPECT_FALSE(ball.rigidbody()->isKinematic());
  EXPECT_TRUE(ball.rigidbody()->useGravity());
  EXPECT_TRUE(ball.physicCollider()->enabled());
  EXPECT_TRUE(ball.trailRenderer()->enabled());
}

// `raises` says whether the catch must report possession; the hold itself is expected in every
// state.
struct CatchCase {
  MatchState state;
  TeamSide catcher;
  bool raises;
};

class CatchByState : public ::testing::TestWithParam<CatchCase> {};

TEST_P(CatchByState, CatchTakesTheBallAndRaisesPossessionOnlyWhilePlaying) {
  const CatchCase c = GetParam();
  QuietMatch m(c.state);
  BaseCharacter& catcher = m.c(c.catcher, Role::Left);
  // Emptied so that the size checks below count only what the catch itself asks for.
  m.f.player().controlRequests.clear();

  m.f.ball().CatchBy(&catcher);
  ExpectHeldBy(m.f.ball(), catcher);
  EXPECT_EQ(m.f.ball().GetTeamSide(), c.catcher);
  // The ball was free before this catch, so there is no previous holder to remember.
  EXPECT_EQ(m.f.ball().lastCharacter(), nullptr);
  if (c.raises) {
    EXPECT_THAT(m.events, ElementsAre(c.catcher));
  } else {
    EXPECT_THAT(m.events, IsEmpty());
  }
  // Control goes to a catcher of the human's side only; the camera follows play for both sides.
  if (c.catcher == TeamSide::Player) {
    // An ASSERT, because the next line indexes the first element and must not run on an empty
    // vector.
    ASSERT_EQ(m.f.player().controlRequests.size(), 1u);
    EXPECT_EQ(m.f.player().controlRequests[0].Get(), &catcher);
  } else {
    EXPECT_TRUE(m.f.player().controlRequests.empty());
  }
  EXPECT_EQ(LiveCamera(m.f), "PlayerCam");
}

// Playing is tried with both sides, since it is the one state that raises; the other four states
// have one side each.
INSTANTIATE_TEST_SUITE_P(Ball, CatchByState,
                         ::testing::Values(CatchCase{MatchState::Playing, TeamSide::Player, true},
                                           CatchCase{MatchState::Playing, TeamSide::Enemy, true},
                                           CatchCase{MatchState::Engagement, TeamSide::Player, false},
                                           CatchCase{MatchState::Goal, TeamSide::Enemy, false},
                                           CatchCase{MatchState::HalfTime, TeamSide::Player, false},
                                           CatchCase{MatchState::Start, TeamSide::Enemy, false}));

// The second catch happens while the first character still holds the ball. Possession passes
// straight over: the events are Player then Enemy, with no Default between them as there would be
// after a release, and the first character becomes the last holder.
TEST(Ball, WinningAHeldBallMovesPossessionAndTheLastHolderAlong) {
  QuietMatch m;
  BaseCharacter& first = m.c(TeamSide::Player);
  BaseCharacter& second = m.c(TeamSide::Enemy, Role::Right);
  m.f.ball().CatchBy(&first);
  m.f.ball().CatchBy(&second);
  ExpectHeldBy(m.f.ball(), second);
  EXPECT_FALSE(first.HasBall());
  EXPECT_EQ(m.f.ball().lastCharacter(), &first);
  EXPECT_THAT(m.events, ElementsAre(TeamSide::Player, TeamSide::Enemy));
}

TEST(Ball, CaughtBallGlidesIntoItsContainer) {
  QuietMatch m;
  BallScript& ball = m.f.ball();
  // The offset is about 0.94 long (the root of 0.16 + 0.64 + 0.09), which leaves the ball a
  // visible way to travel to the container.
  PlaceBall(m.f, m.c(TeamSide::Enemy).transform().position() + glm::vec3(0.4f, 0.8f, 0.3f));
  ball.CatchBy(&m.c(TeamSide::Enemy));
  // Read before any step: the catch parents the ball at once but does not snap it to the
  // container, so a local offset must still be there.
  EXPECT_GT(glm::length(ball.transform().localPosition()), 0.3f);
  // The extra 0.05 s is three frames at 60 per second, so the glide is over even if its last step
  // falls just after the nominal end.
  m.f.harness().StepSeconds(BallScript::kCatchGlideSeconds + 0.05f);
  ExpectNear(ball.transform().localPosition(), glm::vec3(0.0f), 1e-4f);
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(ball.transform().localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f))), 1.0f, 1e-4f);
}

TEST(Ball, CatchWithoutACharacterIsASceneErrorAndChangesNothing) {
  QuietMatch m;
  BaseCharacter& holder = m.c(TeamSide::Player);
  m.f.ball().CatchBy(&holder);
  // Drops the event of the valid catch, so the final check sees only what the two failing calls
  // raise.
  m.events.clear();
  // Both calls have to throw before they touch the ball. The engagement normally resets the ball
  // first, so a late check there would already have taken it from its holder.
  EXPECT_THROW(m.f.ball().CatchBy(nullptr), engine::MissingObject);
  EXPECT_THROW(m.f.ball().PrepareBallEngagement(nullptr), engine::MissingObject);
  ExpectHeldBy(m.f.ball(), holder);
  EXPECT_THAT(m.events, IsEmpty());
}

// `name` becomes the last part of the generated test name, so it has to be unique and made of
// letters, digits or underscores.
struct PassCase {
  const char* name;
  TeamSide passer;
  bool longPass;
};

class PassArc : public ::testing::TestWithParam<PassCase> {};

TEST_P(PassArc, PassReleasesTheBallAlongItsHopAndOnlyTheHumanSidesPassesGoToTheBallCamera) {
  const PassCase c = GetParam();
  QuietMatch m;
  BallScript& ball = m.f.ball();
  BaseCharacter& passer = m.c(c.passer);
  ball.CatchBy(&passer);
  m.events.clear();
  // Lets the catch glide finish, so `from` below is the resting place in the container and not a
  // point on the way there.
  m.f.harness().StepSeconds(0.5f);
  // Pins the camera before the pass. Without this, finding PlayerCam after a computer pass would
  // not show that the pass left the camera alone.
  ASSERT_EQ(LiveCamera(m.f), "PlayerCam");

  const glm::vec3 from = ball.transform().position();
  const glm::vec3 to = from + glm::vec3(c.longPass ? 14.0f : 6.0f, 0.0f, 0.0f);
  // The distance that decides between long and short runs from the passer, while `to` is measured
  // from the ball. This stops the test if 6 or 14 metres falls on the wrong side of the limit,
  // where the wrong height and duration would be expected.
  ASSERT_EQ(glm::distance(passer.transform().position(), to) > BaseCharacter::kLongPassDistance, c.longPass);
  const float height = c.longPass ? BallScript::kLongPassHeight : BallScript::kShortPassHeight;
  const float seconds = c.longPass ? BallScript::kLongPassSeconds : BallScript::kShortPassSeconds;
  passer.PassToPosition(to);  // the kick mark keeps the passer from taking it straight back
  ExpectFree(ball, m.f.game().gameObject());
  EXPECT_EQ(ball.lastCharacter(), &passer);
  EXPECT_FALSE(passer.HasBall());
  // A release reports Default, the value for no team having the ball.
  EXPECT_THAT(m.events, ElementsAre(TeamSide::Default));
  EXPECT_EQ(LiveCamera(m.f), c.passer == TeamSide::Player ? "BallCam" : "PlayerCam");

  // The hop: it peaks about `height` above the line and lands on `to` at `seconds`.
  float peak = 0.0f;
  // Adding 0.5 rounds to the nearest frame. A product that should be 42 but comes out as 41.99998
  // would otherwise be cut to 41, and the landing would be read one frame early.
  const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
  for (int i = 0; i < frames; ++i) {
    m.f.harness().StepFrames(1);
    // The height is taken relative to the start, because the ball leaves from the container and
    // not from the ground.
    peak = std::max(peak, ball.transform().position().y - from.y);
  }
  // Sampling once per frame can miss the exact top of the arc, hence a tolerance of 5% of the
  // height.
  EXPECT_NEAR(peak, height, 0.05f * height);
  ExpectNear(ball.transform().position(), to, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Ball, PassArc,
                         ::testing::Values(PassCase{"HumanShort", TeamSide::Player, false},
                                           PassCase{"HumanLong", TeamSide::Player, true},
                                           PassCase{"ComputerShort", TeamSide::Enemy, false},
                                           PassCase{"ComputerLong", TeamSide::Enemy, true}),
                         [](const ::testing::TestParamInfo<PassCase>& p) { return std::string(p.param.name); });

// Follows a pass to its catch. The events must come in the order Default, then Player: the ball is
// free for the flight and only then belongs to the mate. Clearing the events and the control
// requests after the first catch leaves just the pass and the second catch to be counted.
TEST(Ball, PassReachesTheMateWhoCatchesItAfterTheReleaseEvent) {
  QuietMatch m;
  BallScript& ball = m.f.ball();
  BaseCharacter& passer = m.c(TeamSide::Player, Role::Center);
  BaseCharacter& mate = m.c(TeamSide::Player, Role::Left);
  ball.CatchBy(&passer);
  m.f.harness().StepSeconds(0.5f);
  m.events.clear();
  m.f.player().controlRequests.clear();

  passer.PassToPosition(mate.transform().position());
  // The limit of 120 frames is two seconds at 60 per second; a pass that never arrives fails here
  // and does not hang.
  ASSERT_TRUE(m.f.harness().StepUntil([&] { return ball.currentCharacter() == &mate; }, 120));
  EXPECT_THAT(m.events, ElementsAre(TeamSide::Default, TeamSide::Player));
  ASSERT_EQ(m.f.player().controlRequests.size(), 1u);
  EXPECT_EQ(m.f.player().controlRequests[0].Get(), &mate);
  EXPECT_EQ(LiveCamera(m.f), "PlayerCam");
  EXPECT_EQ(ball.lastCharacter(), nullptr);  // the ball was free in between
}

TEST(Ball, ShotChangesTheVelocityByDirectionPlusLiftTimesForce) {
  QuietMatch m;
  BallScript& ball = m.f.ball();
  BaseCharacter& shooter = m.c(TeamSide::Enemy);
  ball.CatchBy(&shooter);
  m.f.harness().StepSeconds(0.5f);
  m.events.clear();

  // Already of length one, since 0.36 + 0.64 = 1. With the lift of 0.1 and a force of 20 the
  // expected velocity is (12, 2, -16), a little faster than 20 because the lift is added without
  // normalizing again.
  const glm::vec3 direction = glm::normalize(glm::vec3(0.6f, 0.0f, -0.8f));
  ball.SetShoot(direction, 20.0f);
  ExpectFree(ball, m.f.game().gameObject());
  // Read before any step, so gravity has not yet changed the velocity.
  ExpectNear(ball.rigidbody()->velocity(), (direction + glm::vec3(0.0f, 0.1f, 0.0f)) * 20.0f, 1e-3f);
  EXPECT_EQ(ball.lastCharacter(), &shooter);
  EXPECT_THAT(m.events, ElementsAre(TeamSide::Default));
}

TEST(Ball, PushGoesOutAndBackWhileTheBallStaysHeldAndSpinsAboutItsOwnX) {
  QuietMatch m;
  BallScript& ball = m.f.ball();
  BaseCharacter& holder = m.c(TeamSide::Player);
  ball.CatchBy(&holder);
  m.f.harness().StepSeconds(0.5f);
  // The spin is judged against the rotation the ball had before the push, once the glide has
  // settled it.
  const glm::quat start = ball.transform().localRotation();

  // Coarse frames make the timing easy to follow: six of them are 0.3 s, just past the far point
  // at 0.25 s, and twelve are 0.6 s, when the ball must be home.
  m.f.harness().SetFrameDelta(0.05f);
  ball.SetPush();
  m.f.harness().StepFrames(6);  // 0.05 s past the far point
  EXPECT_NEAR(ball.transform().localPosition().z, BallScript::kPushOffset.z, 0.3f);
  // The ball is already on its way back here, so this lower bound makes sure that it is still
  // clearly away from the container.
  EXPECT_GT(ball.transform().localPosition().z, 1.5f);
  m.f.harness().StepFrames(6);
  ExpectNear(ball.transform().localPosition(), glm::vec3(0.0f), 1e-4f);
  ExpectHeldBy(ball, holder);
  // Multiplying on the right turns the ball about its own X axis. With the factors swapped the
  // turn would be about the container's X axis instead.
  const glm::quat spun = start * glm::angleAxis(glm::radians(BallScript::kPushSpinDegrees), glm::vec3(1, 0, 0));
  EXPECT_NEAR(std::abs(glm::dot(ball.transform().localRotation(), spun)), 1.0f, 1e-4f);
}

TEST(Ball, ResetAndKickOffPlacementForgetTheHistory) {
  QuietMatch m;
  BallScript& ball = m.f.ball();
  ball.CatchBy(&m.c(TeamSide::Player));
  // Gives the reset something to undo: a last holder, a velocity and a position away from the
  // kick-off spot.
  ball.SetShoot(glm::vec3(0.0f, 0.0f, 1.0f), 15.0f);
  m.f.harness().StepSeconds(0.3f);
  m.events.clear();

  ball.ResetBall();
  ExpectFree(ball, m.f.game().gameObject());
  EXPECT_EQ(ball.lastCharacter(), nullptr);
  ExpectNear(ball.transform().position(), m.f.data().pitch.kickOffSpot);
  // Any speed left from the shot would carry the ball off the spot in the next step.
  ExpectNear(ball.rigidbody()->velocity(), glm::vec3(0.0f));

  BaseCharacter& center = m.c(TeamSide::Enemy);
  ball.PrepareBallEngagement(&center);
  ExpectHeldBy(ball, center);
  EXPECT_EQ(ball.lastCharacter(), nullptr);
  // Held from where the kick-off spot put it: no glide into the container.
  m.f.harness().StepSeconds(0.5f);
  ExpectNear(ball.transform().position(), m.f.data().pitch.kickOffSpot, 1e-4f);
  // While Playing every change of possession raises, even a release of a free ball: the reset,
  // the engagement's own reset, then its hold.
  EXPECT_THAT(m.events, ElementsAre(TeamSide::Default, TeamSide::Default, TeamSide::Enemy));
}

// Runs hold, release and hold by the other side, the same kinds of change that raise events during
// play, in the Goal state where none may be raised.
TEST(Ball, KickOffPreparationOutsidePlayRaisesNothing) {
  QuietMatch m(MatchState::Goal);
  m.f.ball().PrepareBallEngagement(&m.c(TeamSide::Player));
  m.f.ball().ResetBall();
  m.f.ball().PrepareBallEngagement(&m.c(TeamSide::Enemy));
  EXPECT_THAT(m.events, IsEmpty());
  // No change of control: the match manager gives control itself.
  ExpectHeldBy(m.f.ball(), m.c(TeamSide::Enemy));
  EXPECT_TRUE(m.f.player().controlRequests.empty());
}

// The possession histories a goal can find. LastAndCurrent needs two catches in a row with no
// release, because a catch of a free ball leaves no last holder.
enum class Holders { LastAndCurrent, CurrentOnly, Nobody };

struct GoalCamCase {
  const char* name;
  Holders holders;
};

class GoalCamera : public ::testing::TestWithParam<GoalCamCase> {};

TEST_P(GoalCamera, GoalCameraFramesTheLastHolderElseTheCarrierElseKeepsItsTargets) {
  const GoalCamCase c = GetParam();
  QuietMatch m;
  BallScript& ball = m.f.ball();
  BaseCharacter& passer = m.c(TeamSide::Player, Role::Right);
  BaseCharacter& carrier = m.c(TeamSide::Enemy, Role::Left);
  engine::camera::VirtualCamera& goalCam = *m.f.cameras().cameras.at("GoalCam");
  engine::GameObject* before = goalCam.follow.Get();

  // Starts as the target set before the goal, so the Nobody case checks that the camera keeps it.
  engine::GameObject* expected = before;
  switch (c.holders) {
    case Holders::LastAndCurrent:
      // With both known, the last holder wins over the carrier: here the goal camera must follow
      // the passer although the other side has the ball.
      ball.CatchBy(&passer);
      ball.CatchBy(&carrier);
      expected = &passer.gameObject();
      break;
    case Holders::CurrentOnly:
      // Caught from the free state, so there is no last holder and the carrier is framed.
      ball.CatchBy(&carrier);
      expected = &carrier.gameObject();
      break;
    case Holders::Nobody:
      break;
  }
  // Slow motion is switched on and confirmed first, so that a scale of 1 after the goal can only
  // come from the goal ending it.
  m.f.slowMotion().SlowMotion(0.1f, 50.0f);
  m.f.harness().StepFrames(2);
  ASSERT_FLOAT_EQ(m.f.world().time().wantedTimeScale(), 0.1f);

  // Nothing is stepped after this call, so the score, the camera and the time scale must all
  // change within it.
  ball.SetGoaled(TeamSide::Enemy);
  EXPECT_THAT(m.f.match().goals, ElementsAre(TeamSide::Enemy));
  EXPECT_EQ(LiveCamera(m.f), "GoalCam");
  EXPECT_EQ(goalCam.follow.Get(), expected);
  EXPECT_EQ(goalCam.lookAt.Get(), expected);
  EXPECT_FLOAT_EQ(m.f.world().time().wantedTimeScale(), 1.0f);
  EXPECT_EQ(m.f.world().errors().count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ball, GoalCamera,
                         ::testing::Values(GoalCamCase{"LastHolder", Holders::LastAndCurrent},
                                           GoalCamCase{"CarrierWhoCaughtItFree", Holders::CurrentOnly},
                                           GoalCamCase{"NobodyEverHeldIt", Holders::Nobody}),
                         [](const ::testing::TestParamInfo<GoalCamCase>& p) { return std::string(p.param.name); });

// One goal is enough to win here, so the same call that normally switches to GoalCam ends the
// match. Two characters have held the ball, which means the goal camera would have had someone to
// frame; it stays off because of the End state and not for lack of a target.
TEST(Ball, GoalThatEndsTheMatchLeavesTheCameraToTheResult) {
  QuietMatch m;
  m.f.match().nbGoalsToWin = 1;
  m.f.ball().CatchBy(&m.c(TeamSide::Player));
  m.f.ball().CatchBy(&m.c(TeamSide::Enemy));
  m.f.harness().StepFrames(2);
  // Compares with whatever camera was live, so the test does not depend on which one that is.
  const std::string before = LiveCamera(m.f);
  m.f.ball().SetGoaled(TeamSide::Player);
  EXPECT_EQ(m.f.match().matchState(), MatchState::End);
  EXPECT_EQ(LiveCamera(m.f), before);
}

TEST(Ball, AnyCollisionOfTheBallStopsSlowMotion) {
  MatchFixture f(PitchOnly());
  PlaceBall(f, glm::vec3(3.0f, 2.0f, 3.0f));
  f.slowMotion().SlowMotion(0.1f, 50.0f);
  f.harness().StepFrames(2);
  ASSERT_FLOAT_EQ(f.world().time().wantedTimeScale(), 0.1f);
  // At a tenth of the speed the 1.7 m drop takes a few real seconds; the landing ends it.
  ASSERT_TRUE(f.harness().StepUntil([&] { return f.world().time().wantedTimeScale() == 1.0f; }, 60 * 20));
  // The ball must be down at its resting height when normal speed returns, which rules out slow
  // motion having ended in mid-air.
  EXPECT_LT(f.ball().transform().position().y, f.data().ball.radius + 0.05f);
}

TEST(Ball, PowerLooksSwitchOnByNameAndStayOn) {
  MatchFixture f(PitchOnly());
  f.SpawnTeams();
  engine::GameObject& ball = f.ball().gameObject();
  const BallEffects& effects = *ball.GetComponent<BallEffects>();
  // These pointers are dereferenced below, so a missing orb or trail stops the test here.
  ASSERT_NE(effects.lightingOrb.Get(), nullptr);
  ASSERT_NE(effects.windOrb.Get(), nullptr);
  ASSERT_EQ(effects.trailRenderer.Get(), f.ball().trailRenderer());
  f.ball().CatchBy(&f.character(TeamSide::Player, Role::Center));  // held: the trail is off
  ASSERT_FALSE(effects.trailRenderer->enabled());
  EXPECT_FALSE(effects.lightingOrb->activeSelf());
  EXPECT_FALSE(effects.windOrb->activeSelf());

  // The looks are picked by message text, which the compiler cannot check. A handler that is
  // renamed shows up here as a result other than 1.
  EXPECT_EQ(ball.SendMessage("LightningBall"), 1);
  EXPECT_TRUE(effects.lightingOrb->activeSelf());
  EXPECT_FALSE(effects.windOrb->activeSelf());
  EXPECT_FALSE(effects.trailRenderer->enabled());
  EXPECT_EQ(ball.SendMessage("WindBall"), 1);
  EXPECT_TRUE(effects.windOrb->activeSelf());
  // The wind look turns the trail on although the ball is still held, overriding the rule that a
  // catch switches it off; the lightning look leaves the trail alone.
  EXPECT_TRUE(effects.trailRenderer->enabled());
  f.harness().StepSeconds(1.0f);
  // The looks add up: WindBall does not switch the lightning orb off, and neither goes out after a
  // second of play.
  EXPECT_TRUE(effects.lightingOrb->activeSelf());
  EXPECT_TRUE(effects.windOrb->activeSelf());
}

}  // namespace
}  // namespace Korvath
