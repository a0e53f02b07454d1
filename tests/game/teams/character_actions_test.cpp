// A field character's football actions and stuns with their timers, in a spawned match.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/error.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/testing/expect.h"
#include "engine/testing/log_capture.h"
#include "game/core/team_data.h"
#include "game/match/ball_script.h"
#include "game/match/goal.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"
#include "game/teams/character_animation.h"
#include "game/teams/status_alteration.h"
#include "game/teams/team_manager.h"
#include "tests/game/scene_support/recording_abilities.h"
#include "tests/game/support/match_stand_in.h"
#include "tests/game/support/player_stand_in.h"
#include "tests/game/teams/team_test_support.h"

namespace Korvath {
namespace {

using engine::testing::ExpectNear;
using ::testing::ElementsAre;

// The team's speed without boosts, as a float so that it can be compared with CurrentSpeed.
float Speed(MatchFixture& f, TeamSide side, bool hasBall) { return static_cast<float>(f.team(side).GetSpeed(hasBall)); }

// Checks the state right after spawning, with no frame stepped by the test: names, roles, team
// links, speed and spots have to be in place already.
TEST(CharacterActions, JoiningNamesTheCharacterAndStartsItsComputerControl) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f, false);
  // Names use the team's colour and not its side, so the colours are asked from the teams instead
  // of being written into the test.
  const TeamColor player = f.team(TeamSide::Player).GetTeamColor();
  const TeamColor enemy = f.team(TeamSide::Enemy).GetTeamColor();
  for (TeamSide side : {TeamSide::Player, TeamSide::Enemy}) {
    for (Role role : {Role::Left, Role::Center, Role::Right}) {
      BaseCharacter& c = f.character(side, role);
      EXPECT_EQ(c.name(),
                std::string(ToString(role)) + std::string(ToString(side == TeamSide::Player ? player : enemy)));
      EXPECT_EQ(c.role(), role);
      EXPECT_EQ(c.teamManager(), &f.team(side));
      EXPECT_TRUE(c.automaticController()->enabled());
      EXPECT_EQ(c.CurrentSpeed(), Speed(f, side, false));
      // Compares addresses: the controller has to use the team's own spot objects, because an
      // equal copy would not follow changes made to them.
      EXPECT_EQ(c.automaticController()->defenseSpot(), f.team(side).DefensePositions.at(role).Get());
      EXPECT_EQ(c.automaticController()->attackSpot(), f.team(side).AttackPositions.at(role).Get());
    }
  }
}

// Tells a short pass from a long one by the height of the ball's arc. The limit belongs to the
// short side: 10.0 rises about 5 and 10.5 about 10.
TEST(CharacterActions, PassesFartherThanTenMetresAreLong) {
  struct Case {
    float distance;
    float apex;  // the hop's height above the start
  };
  for (const Case& test : {Case{6.0f, 5.0f}, Case{10.0f, 5.0f}, Case{10.5f, 10.0f}, Case{16.0f, 10.0f}}) {
    SCOPED_TRACE(test.distance);
    MatchFixture f(QuietOptions());
    SpawnQuietly(f, false);
    BaseCharacter& passer = f.character(TeamSide::Player, Role::Center);
    Place(passer, glm::vec3(0, 0, -5));
    f.ball().CatchBy(&passer);
    // Waiting matters for the measurement: the start height is read next and would be wrong while
    // the ball still glides to its holder.
    f.harness().StepFrames(30);  // the catch glide ends
    // Offset along x from where the passer really stands, so the distance is exactly the one in
    // the table.
    const glm::vec3 target = passer.transform().position() + glm::vec3(test.distance, 0, 0);
    const float startHeight = f.ball().transform().position().y;
    passer.PassToPosition(target);
    EXPECT_TRUE(passer.JustKicked());
    float top = startHeight;
    for (int i = 0; i < 70; ++i) {
      f.harness().StepFrames(1);
      // Samples the height after each of 70 frames, since the top of the arc falls at a different
      // moment for each distance.
      top = std::max(top, f.ball().transform().position().y);
    }
    // A tolerance of 1 absorbs the sampling and still keeps 5 and 10 apart.
    EXPECT_NEAR(top - startHeight, test.apex, 1.0f);
  }
}

// Covers two edge cases of Pass: a passer without the ball, who pays the cool-down but neither
// kicks nor records an action, and a passer with nobody left to pass to.
TEST(CharacterActions, APassPutsThePassCoolDownEvenWithoutTheBallAndGoesToTheOriginWithoutMates) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f, false);
  BaseCharacter& passer = f.character(TeamSide::Player, Role::Center);
  ActionRecorder& recorder = ActionRecorder::On(f, TeamSide::Player);
  passer.Pass(false);
  EXPECT_EQ(f.team(TeamSide::Player).PassCoolDown, BaseCharacter::_passCoolDown);
  EXPECT_TRUE(recorder.actions.empty());
  EXPECT_FALSE(passer.JustKicked());

  // Without mates the pass goes toward the world origin.
  f.world().Destroy(f.character(TeamSide::Player, Role::Left).gameObject());
  f.world().Destroy(f.character(TeamSide::Player, Role::Right).gameObject());
  // Steps a frame after the destruction, so that the passer no longer finds its mates.
  f.harness().StepFrames(1);
  // Six metres from the origin, so the landing point clearly differs from the start.
  Place(passer, glm::vec3(0, 0, -6));
  f.ball().CatchBy(&passer);
  f.harness().StepFrames(30);
  passer.Pass(false);
  EXPECT_THAT(recorder.actions, ElementsAre(SoccerAction::Pass));
  f.harness().StepSeconds(0.5f);
  const glm::vec3 landed = f.ball().transform().position();
  // Height is left out; the ball just has to have come down within 0.3 of the origin on both
  // ground axes.
  EXPECT_NEAR(landed.x, 0.0f, 0.3f);
  EXPECT_NEAR(landed.z, 0.0f, 0.3f);
}

// Separates the call from the release: action and cool-down are registered at once, while the ball
// leaves half a second later. Turning the shooter in between shows which facing counts.
TEST(CharacterActions, AShotLeavesHalfASecondLaterAlongTheFacingOfThatMoment) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f, false);
  BaseCharacter& shooter = f.character(TeamSide::Player, Role::Center);
  Place(shooter, glm::vec3(0, 0, 0), glm::vec3(0, 0, 1));
  f.ball().CatchBy(&shooter);
  f.harness().StepFrames(30);
  // Attached after the catch and just before the shot, so the list holds what Shoot records.
  ActionRecorder& recorder = ActionRecorder::On(f, TeamSide::Player);

  shooter.Shoot();
  EXPECT_THAT(recorder.actions, ElementsAre(SoccerAction::Shoot));  // recorded at once
  EXPECT_EQ(f.team(TeamSide::Player).ShootCoolDown, BaseCharacter::_shootCoolDown);
  EXPECT_TRUE(shooter.JustKicked());
  f.harness().StepSeconds(0.3f);
  EXPECT_EQ(f.ball().currentCharacter(), &shooter);                    // not gone yet
  Place(shooter, shooter.transform().position(), glm::vec3(1, 0, 0));  // turns before the release
  // Now 0.55 seconds after Shoot, just past the release.
  f.harness().StepSeconds(0.25f);
  ASSERT_EQ(f.ball().currentCharacter(), nullptr);
  const glm::vec3 v = f.ball().rigidbody()->velocity();
  // Facing +x at the release has to send nearly the full force along x. Using the facing from the
  // call to Shoot would send it along z instead.
  EXPECT_GT(v.x, 0.8f * shooter.shootForce());
  EXPECT_NEAR(v.z, 0.0f, 1.0f);
}

// The delayed release has to check that the shooter still holds the ball. Otherwise the shot would
// take it from the thief.
TEST(CharacterActions, ARobbedShooterShootsNothing) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f, false);
  BaseCharacter& shooter = f.character(TeamSide::Player, Role::Center);
  BaseCharacter& thief = f.character(TeamSide::Enemy, Role::Center);
  f.ball().CatchBy(&shooter);
  shooter.Shoot();
  f.harness().StepSeconds(0.2f);
  f.ball().CatchBy(&thief);
  // Ends 0.7 seconds after Shoot, so the release time of half a second has passed with the ball in
  // the thief's hands.
  f.harness().StepSeconds(0.5f);
  EXPECT_EQ(f.ball().currentCharacter(), &thief);
  // The cool-down is not given back for a shot that never left; it has been counting down, so it
  // is only compared with zero.
  EXPECT_EQ(f.team(TeamSide::Player).ShootCoolDown > 0.0f, true);
}

// Each tackle starts its own two second timer, and a timer that runs out clears the tackling flag
// whichever tackle set it.
TEST(CharacterActions, ATackleDashesForwardForTwoSecondsAndAnEarlierTimerClearsALaterTackle) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f, false);
  BaseCharacter& c = f.character(TeamSide::Player, Role::Center);
  Place(c, glm::vec3(0, 0, 0), glm::vec3(-1, 0, 0));
  c.Tackle();
  EXPECT_TRUE(c.IsTackling());
  // The dash changes the velocity within the call, so it can be read before any physics step.
  EXPECT_NEAR(c.rigidbody()->velocity().x, -BaseCharacter::kTackleImpulse, 0.01f);
  EXPECT_EQ(f.team(TeamSide::Player).TackleCoolDown, BaseCharacter::_tackleCoolDown);
  f.harness().StepSeconds(1.5f);
  c.Tackle();
  // Now 2.05 seconds after the first tackle and 0.55 after the second. The second timer alone
  // would have kept the flag until 3.5.
  f.harness().StepSeconds(0.55f);
  EXPECT_FALSE(c.IsTackling());  // the first tackle's timer ends the second one too
}

// Runs the same checks for both stuns: what is switched off at the start, that a second stun is
// refused, and that the end comes on time and restores computer control.
TEST(CharacterActions, StunsLastTheirTimeExcludeEachOtherAndGiveBackComputerControl) {
  struct Case {
    std::string name;
    bool fall;
    float duration;
  };
  for (const Case& test :
       {Case{"stumble", false, BaseCharacter::kStumbleDuration}, Case{"fall", true, BaseCharacter::kFallDuration}}) {
    SCOPED_TRACE(test.name);
    MatchFixture f(QuietOptions());
    SpawnQuietly(f, false);
    BaseCharacter& c = f.character(TeamSide::Enemy, Role::Left);
    // Set beforehand so that the check below shows the stun clearing it.
    c.SetIsMoving(true);
    if (test.fall) {
      c.Fall();
    } else {
      c.Stumble();
    }
    EXPECT_TRUE(c.IsIncapacitated());
    EXPECT_FALSE(c.IsMoving());
    EXPECT_FALSE(c.automaticController()->enabled());
    // Both stuns are asked for again, so whichever one is running, the other has to be refused and
    // the running one kept.
    c.Fall();
    c.Stumble();
    EXPECT_EQ(c.IsFalling(), test.fall);  // the other stun is refused
    EXPECT_EQ(c.IsStumbling(), !test.fall);
    // Brackets the end of the stun: still down 0.1 before the duration, up again 0.05 after it.
    f.harness().StepSeconds(test.duration - 0.1f);
    EXPECT_TRUE(c.IsIncapacitated());
    f.harness().StepSeconds(0.15f);
    EXPECT_FALSE(c.IsIncapacitated());
    EXPECT_TRUE(c.automaticController()->enabled());
  }
}

// Follows the handover when the human's character is stunned: control moves on after half a
// second, well before the stun itself ends.
TEST(CharacterActions, TheHumansStunnedCharacterHandsControlToTheMateClosestToTheBall) {
  MatchFixtureOptions options = QuietOptions();
  options.humanPlays = true;
  MatchFixture f(options);
  SpawnQuietly(f);
  BaseCharacter& controlled = f.character(TeamSide::Player, Role::Center);
  BaseCharacter& nearest = f.character(TeamSide::Player, Role::Right);
  f.player().ChangeControlTo(&controlled);
  // Three metres from the ball, against about 29 for the other mate, so the choice of the closest
  // is clear.
  Place(nearest, glm::vec3(3, 0, 0));  // the ball lies on the centre spot
  Place(f.character(TeamSide::Player, Role::Left), glm::vec3(-15, 0, -25));
  f.player().CastPower();

  controlled.Stumble();
  EXPECT_FALSE(f.player().castingPower);  // any stumble closes casting mode
  // Together with the 0.1 below this brackets the handover between 0.45 and 0.55 seconds after the
  // stumble.
  f.harness().StepSeconds(0.45f);
  EXPECT_EQ(f.player().Character(), &controlled);
  f.harness().StepSeconds(0.1f);
  EXPECT_EQ(f.player().Character(), &nearest);
  // ChangeControlTo enables the controller of the character it leaves, so this happens before the
  // stumble is over.
  EXPECT_TRUE(controlled.automaticController()->enabled());  // back under computer control at once
  EXPECT_TRUE(controlled.IsStumbling());
  // Reaches 2.15 seconds after the stumble, past its end, which must not switch the controller off
  // again.
  f.harness().StepSeconds(1.6f);
  EXPECT_FALSE(controlled.IsStumbling());
  EXPECT_TRUE(controlled.automaticController()->enabled());
}

// The end of a stun normally gives back computer control. Here the human has taken the character
// meanwhile, and enabling the controller would make both steer it.
TEST(CharacterActions, AStunEndingWhileTheHumanControlsTheCharacterLeavesComputerControlOff) {
  MatchFixtureOptions options = QuietOptions();
  options.humanPlays = true;
  MatchFixture f(options);
  SpawnQuietly(f);
  BaseCharacter& c = f.character(TeamSide::Player, Role::Left);
  c.Fall();
  // Comes after Fall on purpose: control taken earlier would start the handover to a mate.
  f.player().ChangeControlTo(&c);  // taken while it lies on the ground
  f.harness().StepSeconds(4.2f);
  EXPECT_FALSE(c.IsFalling());
  EXPECT_FALSE(c.automaticController()->enabled());
}

// Each row applies one or more changes to a fresh character and compares its speed with the team's
// speed, with or without the ball, times any boost.
TEST(CharacterActions, CurrentSpeedFollowsTheEightRows) {
  struct Case {
    std::string name;
    std::function<void(MatchFixture&, BaseCharacter&)> act;
    // A function and not a number, because the match whose speeds it reads is created later, in
    // the loop.
    std::function<float(MatchFixture&)> expected;
  };
  const auto normal = [](MatchFixture& f) { return Speed(f, TeamSide::Enemy, false); };
  const auto withBall = [](MatchFixture& f) { return Speed(f, TeamSide::Enemy, true); };
  const std::vector<Case> cases = {
      {"joining", [](MatchFixture&, BaseCharacter&) {}, normal},
      {"gaining the ball", [](MatchFixture& f, BaseCharacter& c) { f.ball().CatchBy(&c); }, withBall},
      {"losing the ball",
       [](MatchFixture& f, BaseCharacter& c) {
         f.ball().CatchBy(&c);
         f.ball().CatchBy(&f.character(TeamSide::Player, Role::Center));
       },
       normal},
      {"controller enabled",
       [](MatchFixture& f, BaseCharacter& c) {
         // Enabling the controller goes back to the speed without the ball, even though the
         // character still holds it.
         f.ball().CatchBy(&c);
         c.automaticController()->SetEnabled(false);
         c.automaticController()->SetEnabled(true);
       },
       normal},
      {"controller disabled", [](MatchFixture&, BaseCharacter& c) { c.automaticController()->SetEnabled(false); },
       [=](MatchFixture& f) { return normal(f) * 1.25f; }},
      {"ball, then controller disabled",
       [](MatchFixture& f, BaseCharacter& c) {
         // The boost of a disabled controller multiplies the speed the character has at that
         // moment, here the one with the ball.
         f.ball().CatchBy(&c);
         c.automaticController()->SetEnabled(false);
       },
       [=](MatchFixture& f) { return withBall(f) * 1.25f; }},
      {"BoostSpeed(true)", [](MatchFixture&, BaseCharacter& c) { c.BoostSpeed(true); },
       [=](MatchFixture& f) { return normal(f) * 1.25f; }},
      {"AddBoostSpeed(true, 2) twice",
       [](MatchFixture&, BaseCharacter& c) {
         // Boosts multiply instead of replacing each other: 2 × 2 gives 4 times the normal speed.
         c.AddBoostSpeed(true, 2.0f);
         c.AddBoostSpeed(true, 2.0f);
       },
       [=](MatchFixture& f) { return normal(f) * 4.0f; }},
      {"AddBoostSpeed(false) while holding",
       [](MatchFixture& f, BaseCharacter& c) {
         f.ball().CatchBy(&c);
         c.AddBoostSpeed(true, 3.0f);
         // Ending the boost does not divide by 3 again: it sets the normal speed, so the holder
         // also loses the speed it had with the ball.
         c.AddBoostSpeed(false, 3.0f);
       },
       normal},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    MatchFixture f(QuietOptions());
    SpawnQuietly(f, false);
    BaseCharacter& c = f.character(TeamSide::Enemy, Role::Right);
    test.act(f, c);
    EXPECT_FLOAT_EQ(c.CurrentSpeed(), test.expected(f));
  }
}

// One call of Move changes the velocity at once, so the test reads it without stepping physics.
TEST(CharacterActions, MoveAcceleratesAlongTheDirectionByTheCurrentSpeedPerStep) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f, false);
  BaseCharacter& c = f.character(TeamSide::Enemy, Role::Center);
  Place(c, glm::vec3(0, 0, 0));
  // The direction has length 3, yet the expected gain has no factor of 3: Move uses just the
  // heading.
  c.Move(glm::vec3(0, 0, -3));
  EXPECT_TRUE(c.IsMoving());
  EXPECT_NEAR(c.rigidbody()->velocity().z, -c.CurrentSpeed() * 0.02f, 1e-4f);
  EXPECT_NEAR(c.rigidbody()->velocity().x, 0.0f, 1e-6f);
}

// Checks a single call, which turns part of the way toward the position and not all of it.
TEST(CharacterActions, RotateTowardPositionTurnsOneStepOfTheRate) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f, false);
  BaseCharacter& c = f.character(TeamSide::Enemy, Role::Center);
  Place(c, glm::vec3(0, 0, 0), glm::vec3(0, 0, 1));
  const glm::quat start = c.transform().rotation();
  const glm::quat look = engine::Transform::LookRotation(glm::vec3(1, 0, 0));
  c.RotateTowardPosition(glm::vec3(5, 3, 0));  // height ignored
  // The fraction of the turn is the 0.02 second step times the rotation rate.
  const glm::quat expected = glm::slerp(start, look, 0.02f * c.speedRotation());
  // A quaternion and its negative describe the same rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(c.transform().rotation(), expected)), 1.0f, 1e-5f);
}

// Scores for the Player side and compares three roles in it: the last holder, a mate of the scorer
// and a character of the losing side.
TEST(CharacterActions, CelebrationsPickTheGestureByLastHolderAndFaceTheRightGoal) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f, false);
  BaseCharacter& scorer = f.character(TeamSide::Player, Role::Center);
  BaseCharacter& mate = f.character(TeamSide::Player, Role::Left);
  BaseCharacter& loser = f.character(TeamSide::Enemy, Role::Right);
  f.ball().CatchBy(&scorer);
  // The ball is released before the goal, so the scorer has to be recognized as the last holder
  // and not as the current one.
  scorer.PassToPosition(glm::vec3(0, 0, 20));  // last holder: the scorer
  f.team(TeamSide::Player).WinGoal();
  f.team(TeamSide::Enemy).LooseGoal();
  const auto facesGoalOf = [&](BaseCharacter& c, TeamSide side) {
    glm::vec3 to = f.pitch().goal(side).transform().position() - c.transform().position();
    to.y = 0;
    // Above 0.999 the facing is within about 2.6 degrees of the goal, measured on the ground
    // plane.
    return glm::dot(glm::normalize(to), c.transform().forward()) > 0.999f;
  };
  EXPECT_TRUE(facesGoalOf(scorer, TeamSide::Enemy));
  EXPECT_TRUE(facesGoalOf(mate, TeamSide::Enemy));
  EXPECT_TRUE(facesGoalOf(loser, TeamSide::Enemy));  // its own goal
  // The facing is set at once, but the animators need some frames to enter their states.
  f.harness().StepFrames(20);
  EXPECT_TRUE(scorer.characterAnimation()->animator()->IsInState("Celebration"));
  EXPECT_TRUE(mate.characterAnimation()->animator()->IsInState("Win"));
  EXPECT_TRUE(loser.characterAnimation()->animator()->IsInState("Lose"));
}

/// Root objects of the live (active) copies of effect `name`.
std::vector<engine::GameObject*> LiveEffects(MatchFixture& f, std::string_view name) {
  std::vector<engine::render::Renderer*> renderers;
  f.world().FindObjectsOfType(renderers);
  std::vector<engine::GameObject*> copies;
  for (const engine::render::Renderer* renderer : renderers) {
    // The renderers are expected on direct children of the effect's root, so one without a parent
    // is skipped.
    engine::GameObject* root = renderer->gameObject().parent();
    // An effect can have several renderers under one root; the search through the copies found so
    // far counts it once.
    if (root && root->name() == name && std::find(copies.begin(), copies.end(), root) == copies.end()) {
      copies.push_back(root);
    }
  }
  return copies;
}

// Stumbles a character of the other side, to show that closing casting mode does not depend on
// whose character is hit, and then times the effect.
TEST(CharacterActions, AnyStumbleShowsThePickUpEffectAboveItForFiveSecondsAndClosesCastingMode) {
  MatchFixtureOptions options = QuietOptions();
  options.humanPlays = true;
  MatchFixture f(options);
  SpawnQuietly(f, false);
  // Control is taken before casting opens. The other way round, ChangeControlTo would close
  // casting mode itself and raise the count checked below.
  f.player().ChangeControlTo(&f.character(TeamSide::Player, Role::Center));
  f.player().CastPower();
  BaseCharacter& c = f.character(TeamSide::Enemy, Role::Right);  // not the human's character
  Place(c, glm::vec3(4, 0, 6), glm::vec3(1, 0, 0));
  ASSERT_TRUE(LiveEffects(f, "ballPickUp").empty());

  c.Stumble();
  EXPECT_FALSE(f.player().castingPower);
  EXPECT_EQ(f.player().leaveCastCount, 1);
  const std::vector<engine::GameObject*> shown = LiveEffects(f, "ballPickUp");
  ASSERT_EQ(shown.size(), 1u);
  // The effect stands free in the world instead of hanging on the character.
  EXPECT_EQ(shown[0]->parent(), nullptr);
  // Two units along the character's own up direction.
  ExpectNear(shown[0]->transform().position(), c.transform().position() + 2.0f * c.transform().up(), 1e-4f);
  f.harness().StepSeconds(4.9f);
  EXPECT_EQ(LiveEffects(f, "ballPickUp").size(), 1u);
  // Now 5.1 seconds after the stumble, just past the effect's lifetime.
  f.harness().StepSeconds(0.2f);
  EXPECT_TRUE(LiveEffects(f, "ballPickUp").empty());

  // A fall shows no effect, and with casting mode closed nothing is left again.
  f.character(TeamSide::Enemy, Role::Left).Fall();
  EXPECT_TRUE(LiveEffects(f, "ballPickUp").empty());
  EXPECT_EQ(f.player().leaveCastCount, 1);
}

// Casts once with a recording ability controller and once with none, and compares the charges of
// both teams to see what a cast may touch.
TEST(CharacterActions, CastingHandsTheCombinationToItsAbilitiesEmptiesTheChargeAndReturnsToScaledTime) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f, false);
  BaseCharacter& caster = f.character(TeamSide::Player, Role::Right);
  RecordingAbilities& abilities = RecordingAbilities::On(caster);
  TeamManager& team = f.team(TeamSide::Player);
  for (int i = 0; i < 4; ++i) team.MakeSoccerAction(SoccerAction::Pass);
  // The other side gets a charge as well, so that emptying one team can be told from emptying
  // both.
  f.team(TeamSide::Enemy).MakeSoccerAction(SoccerAction::Shoot);
  caster.UsingScaledTimeAnim(false);  // as casting mode leaves it
  // Lowered to Debug before the cast so that the "PowerCast" message reaches the capture.
  f.world().log().SetLevel(engine::LogLevel::Debug);
  engine::testing::LogCapture log(f.world().log());

  caster.CastSpell(glm::vec3(2, 1, 3));
  EXPECT_THAT(abilities.casts, ElementsAre(glm::vec3(2, 1, 3)));
  EXPECT_THAT(abilities.casters, ElementsAre(&caster));
  EXPECT_EQ(team.PowerCharge(), 0.0f);
  EXPECT_EQ(f.team(TeamSide::Enemy).PowerCharge(), 1.0f);  // the other side keeps its charge
  EXPECT_EQ(caster.characterAnimation()->animator()->updateMode(), engine::AnimatorUpdateMode::Scaled);
  EXPECT_EQ(log.Count("PowerCast"), 1);

  // A character without an ability controller cannot cast: a scene error, the charge untouched.
  BaseCharacter& plain = f.character(TeamSide::Player, Role::Left);
  plain.SetAbilityController(nullptr);
  // Puts one unit into the charge the first cast emptied; at zero, a failed cast that empties it
  // could not be noticed.
  team.MakeSoccerAction(SoccerAction::Pass);
  EXPECT_THROW(plain.CastSpell(glm::vec3(1, 1, 1)), engine::MissingObject);
  // The missing controller has to be found before the charge is spent.
  EXPECT_EQ(team.PowerCharge(), 1.0f);
}

}  // namespace
}  // namespace Korvath
