// The human player's controller on the assembled first scene: joystick to movement and its
// gates, control passing, the goal range that offers a shot, and casting mode with the hand-sign
// combination.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/animation/animator.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/log_capture.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/event_system.h"
#include "engine/ui/joystick.h"
#include "game/match/ball_script.h"
#include "game/match/game.h"
#include "game/match/goal.h"
#include "game/match/match_manager.h"
#include "game/player/player.h"
#include "game/player/player_ui.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"
#include "game/teams/character_animation.h"
#include "game/teams/detector_brain.h"
#include "game/teams/team_manager.h"
#include "tests/game/scene_support/recording_abilities.h"
#include "tests/game/scene_support/scene_fixture.h"

namespace Korvath {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Owns test listeners and records what the controller raises, in order.
class PlayerEvents : public engine::Component {
 public:
  // Every handler appends one entry, so comparing the list checks the order and the number of
  // events as well as their kind.
  std::vector<std::string> seen;

  // Listeners record only from this call on, so call it after any set-up whose events should stay
  // out of the list. The handover test opens casting mode first and therefore never sees "cast
  // open".
  static PlayerEvents& On(SceneFixture& f) {
    auto& events = f.world().CreateObject("PlayerEvents").AddComponent<PlayerEvents>();
    f.player().ShootPossible.Add(&events, &PlayerEvents::OnShootPossible);
    f.player().PowerCasted.Add(&events, &PlayerEvents::OnPowerCasted);
    f.player().PlayerControlChanged.Add(&events, &PlayerEvents::OnControl);
    return events;
  }
  void OnShootPossible(bool value) { seen.push_back(value ? "shoot on" : "shoot off"); }
  void OnPowerCasted(bool value) { seen.push_back(value ? "cast open" : "cast closed"); }
  // A null character is recorded as "control none" instead of being dereferenced for its name.
  void OnControl(BaseCharacter* c) { seen.push_back("control " + (c ? c->name() : std::string("none"))); }
};

/// Holds the joystick at `direction` (each axis in -1..1) by pointer drag, as a thumb would.
void HoldJoystick(SceneFixture& f, const glm::vec2& direction) {
  // The press lands on the stick's zero point and the move carries the same pointer id, 7, to the
  // wanted deflection. No pointer-up follows, so the stick stays deflected through the frames
  // stepped afterwards.
  const engine::ui::Joystick& stick = *f.scene().shell.hud->joystick;
  auto& events = f.world().Get<engine::ui::EventSystem>();
  events.PointerDown(7, stick.ScreenPointFor(glm::vec2(0.0f)));
  events.PointerMove(7, stick.ScreenPointFor(direction));
}

// Throws when the goal has no collider, which lets callers pass the result straight into a raised
// detection.
engine::physics::Collider& GoalCollider(SceneFixture& f, TeamSide side) {
  auto* collider = f.scene().pitch.goal(side).gameObject().GetComponent<engine::physics::Collider>();
  if (!collider) throw engine::MissingObject("collider on the goal");
  return *collider;
}

const engine::Animator* AnimatorOf(const BaseCharacter& c) {
  const auto* animator = c.gameObject().GetComponentInChildren<engine::Animator>(true);
  if (!animator) throw engine::MissingObject("animator of " + c.name());
  return animator;
}

// The detection the controller listens to on its controlled character. Raising it by hand plays a
// goal coming into range without moving anyone across the pitch.
DetectionEvent& RangeOf(BaseCharacter& c) { return c.detectorBrain()->Detection("InRange"); }

bool AiOn(BaseCharacter& c) { return c.automaticController()->enabled(); }

TEST(PlayerController, TheJoystickMovesAndTurnsTheControlledCharacter) {
  struct Case {
    glm::vec2 stick;
    glm::vec3 along;
  };
  // Stick x maps to world x and stick y to world z. For the diagonal, (-0.7, -0.7) has a length of
  // about 0.99 and is compared with the unit vector along (-1, 0, -1).
  for (const Case& test : {Case{{0.0f, 1.0f}, {0, 0, 1}}, Case{{1.0f, 0.0f}, {1, 0, 0}},
                           Case{{-0.7f, -0.7f}, glm::normalize(glm::vec3(-1, 0, -1))}}) {
    SCOPED_TRACE(testing::Message() << test.stick.x << ", " << test.stick.y);
    SceneFixture f;
    f.Play();
    f.match().CheckIfEngagement();  // in play with the centre still holding the ball
    BaseCharacter& c = *f.player().Character();
    const glm::vec3 from = c.transform().position();
    HoldJoystick(f, test.stick);
    f.harness().StepSeconds(0.8f);
    const glm::vec3 moved = c.transform().position() - from;
    // The dot product keeps only the part of the displacement along the expected direction, so
    // sideways drift cannot satisfy it. For the facing, 0.9 allows about 26 degrees of error.
    EXPECT_GT(glm::dot(moved, test.along), 1.0f);
    EXPECT_GT(glm::dot(c.transform().forward(), test.along), 0.9f);
    EXPECT_TRUE(c.IsMoving());
    // If control had passed to someone else during the run, the distance check below would compare
    // the controller with the wrong character.
    ASSERT_EQ(f.player().Character(), &c);
    // The controller's own object travels with the controlled character.
    EXPECT_LT(glm::distance(f.player().transform().position(), c.transform().position()), 0.5f);
  }
}

TEST(PlayerController, InputActsOnlyInPlayWithTheCharacterOnItsFeet) {
  // A joystick at rest stops the character (IsMoving false) only when input acts at all.
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing and work only on
    // the fixture they are given.
    void (*arrange)(SceneFixture&);
    bool acts;
  };
  const Case cases[] = {
      {"in play", [](SceneFixture& f) { f.KickOff(); }, true},
      {"human kick-off waiting", [](SceneFixture& f) { f.Play(); }, false},
      {"goal",
       [](SceneFixture& f) {
         f.KickOff();
         f.match().GoaledBy(TeamSide::Enemy);
       },
       false},
      {"game not Playing",
       [](SceneFixture& f) {
         f.Start();  // Home: the match is set up, nobody plays
         f.player().ChangeControlTo(&f.character(TeamSide::Player, Role::Center));
         // The match alone says Playing while the game is still at Home, so only the game's own
         // state is left to block the input.
         f.match().SetMatchState(MatchState::Playing);
       },
       false},
      {"stumbling",
       [](SceneFixture& f) {
         f.KickOff();
         f.player().Character()->Stumble();
       },
       false},
      {"falling",
       [](SceneFixture& f) {
         f.KickOff();
         f.player().Character()->Fall();
       },
       false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SceneFixture f;
    test.arrange(f);
    BaseCharacter& c = *f.player().Character();
    // Set by hand, with the joystick untouched. Three frames later the flag is cleared if the
    // controller processed the resting stick and still true if a gate held it back.
    c.SetIsMoving(true);
    f.harness().StepFrames(3);
    EXPECT_EQ(c.IsMoving(), !test.acts);
    // canPlay mirrors the match state alone. In the "game not Playing" case it is expected to be
    // true although input is expected to do nothing, so it cannot stand for all the gates.
    EXPECT_EQ(f.player().canPlay, f.match().matchState() == MatchState::Playing);
  }
}

TEST(PlayerController, ControlPassesBetweenCharactersInTheControllersSteps) {
  SceneFixture f;
  f.KickOff();
  BaseCharacter& centre = f.character(TeamSide::Player, Role::Center);
  BaseCharacter& left = f.character(TeamSide::Player, Role::Left);
  ASSERT_EQ(f.player().Character(), &centre);
  EXPECT_FALSE(AiOn(centre));
  // An offered shot and an open casting mode are prepared before the listener is attached, so the
  // handover has both to close and only its own events are recorded.
  f.player().SetCanShoot(true);
  f.player().CastPower();
  PlayerEvents& events = PlayerEvents::On(f);

  f.player().ChangeControlTo(&left);
  EXPECT_EQ(f.player().Character(), &left);
  EXPECT_TRUE(AiOn(centre));
  EXPECT_FALSE(AiOn(left));
  EXPECT_FALSE(f.player().CanShoot());
  // Casting closes first, then the shot is withdrawn, and the new character is announced last.
  // Moving the announcement earlier would let its listeners run while the previous character's
  // shot or casting was still open.
  EXPECT_THAT(events.seen, ElementsAre("cast closed", "shoot off", "control " + left.name()));

  // Only the controlled character's range reaches the controller.
  centre.SetHasBall(true);
  RangeOf(centre).Raise(DetectionStates::Enter, GoalCollider(f, TeamSide::Enemy), "Goal");
  EXPECT_FALSE(f.player().CanShoot());

  // A null character changes nothing.
  events.seen.clear();
  f.player().ChangeControlTo(nullptr);
  EXPECT_EQ(f.player().Character(), &left);
  EXPECT_THAT(events.seen, IsEmpty());
}

TEST(PlayerController, GivingControlToTheControlledCharacterKeepsItsComputerControlOffAndItsSpeed) {
  SceneFixture f;
  f.KickOff();
  BaseCharacter& c = *f.player().Character();
  c.SetHasBall(true);
  // Sampled after the ball is given and before control is handed over again, so a speed change
  // applied a second time would show as a difference.
  const float speed = c.CurrentSpeed();
  PlayerEvents& events = PlayerEvents::On(f);

  f.player().ChangeControlTo(&c);
  EXPECT_FALSE(AiOn(c));
  EXPECT_FLOAT_EQ(c.CurrentSpeed(), speed);
  // No "cast closed" or "shoot off" appears, since neither casting nor a shot was active. Only the
  // control event is raised again, even for the same character.
  EXPECT_THAT(events.seen, ElementsAre("control " + c.name()));
  // Still exactly one range listener: one Enter raises one event.
  RangeOf(c).Raise(DetectionStates::Enter, GoalCollider(f, TeamSide::Enemy), "Goal");
  // The list was not cleared, so it still begins with the control event. A doubled range listener
  // that raised twice would add a second "shoot on".
  EXPECT_THAT(events.seen, ElementsAre("control " + c.name(), "shoot on"));
}

TEST(PlayerController, ADestroyedControlledCharacterCountsAsNone) {
  SceneFixture f;
  f.KickOff();
  BaseCharacter& gone = *f.player().Character();
  f.world().Destroy(gone.gameObject());
  // Stepping lets the destruction take effect and also runs the controller without a character.
  // From here on the reference `gone` must not be used.
  f.harness().StepFrames(2);
  EXPECT_EQ(f.player().Character(), nullptr);
  // With nobody to follow, the controller's own object sits at the origin instead of staying where
  // the character was.
  EXPECT_EQ(f.player().transform().position(), glm::vec3(0.0f));
  BaseCharacter& left = f.character(TeamSide::Player, Role::Left);
  f.player().ChangeControlTo(&left);
  EXPECT_EQ(f.player().Character(), &left);
  f.harness().StepFrames(2);
  // Covers the whole run: the frames without a character and the ones after control was given to
  // the left player.
  EXPECT_EQ(f.errorCount(), 0u) << f.ErrorText();
}

TEST(PlayerController, TheOpposingGoalInRangeOffersAShotToAHolder) {
  struct Step {
    bool hasBall;
    TeamSide goal;
    DetectionStates state;
    const char* tag;
    // Checked after every step rather than once at the end, so a wrong intermediate state cannot
    // be hidden by a later Exit.
    bool canShootAfter;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> events;
  };
  // Events mark changes, not detections. In "enter then leave" four detections give two events:
  // Stay after Enter and the second Exit leave the shot as it was and raise nothing.
  const std::vector<Case> cases = {
      {"enter then leave",
       {{true, TeamSide::Enemy, DetectionStates::Enter, "Goal", true},
        {true, TeamSide::Enemy, DetectionStates::Stay, "Goal", true},
        {true, TeamSide::Enemy, DetectionStates::Exit, "Goal", false},
        {true, TeamSide::Enemy, DetectionStates::Exit, "Goal", false}},
       {"shoot on", "shoot off"}},
      {"without the ball", {{false, TeamSide::Enemy, DetectionStates::Enter, "Goal", false}}, {}},
      {"own goal", {{true, TeamSide::Player, DetectionStates::Enter, "Goal", false}}, {}},
      {"other tag", {{true, TeamSide::Enemy, DetectionStates::Enter, "Character", false}}, {}},
      {"default phase", {{true, TeamSide::Enemy, DetectionStates::Default, "Goal", false}}, {}},
      {"stay counts", {{true, TeamSide::Enemy, DetectionStates::Stay, "Goal", true}}, {"shoot on"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // A fresh scene per case, so an offered shot or a ball left by one row cannot leak into the
    // next.
    SceneFixture f;
    f.KickOff();
    BaseCharacter& c = *f.player().Character();
    PlayerEvents& events = PlayerEvents::On(f);
    for (const Step& step : test.steps) {
      // The ball is set before the detection is raised, because whether the character holds it
      // decides the offer at that moment.
      c.SetHasBall(step.hasBall);
      RangeOf(c).Raise(step.state, GoalCollider(f, step.goal), step.tag);
      EXPECT_EQ(f.player().CanShoot(), step.canShootAfter);
    }
    EXPECT_EQ(events.seen, test.events);
  }
  SceneFixture f;
  f.KickOff();
  f.player().Character()->SetHasBall(true);
  try {
    // Called directly with a value outside the listed phases. A try block is used because the test
    // also checks which argument the error names, and the shot must stay unoffered afterwards.
    f.player().InRangeDetected(static_cast<DetectionStates>(9), GoalCollider(f, TeamSide::Enemy), "Goal");
    ADD_FAILURE() << "no error";
  } catch (const engine::ArgumentOutOfRange& error) {
    EXPECT_EQ(error.argument(), "state");
  }
  EXPECT_FALSE(f.player().CanShoot());
}

TEST(PlayerController, CastingModeCollectsThreeSignsCastsThemAndCloses) {
  SceneFixture f;
  f.KickOff();
  BaseCharacter& caster = *f.player().Character();
  RecordingAbilities& abilities = RecordingAbilities::On(caster);
  const engine::Animator* animator = AnimatorOf(caster);
  // A dash in progress: casting mode stops it where it is.
  const glm::vec3 start = caster.transform().position();
  engine::tween::DoMove(caster.transform(), start + glm::vec3(0, 0, 10), 1.0f);
  f.harness().StepFrames(3);
  const PlayerEvents& events = PlayerEvents::On(f);
  engine::testing::LogCapture log(f.world().log());

  f.player().CastPower();
  // Taken right after casting opens, about three frames into a ten-unit move. A tween that was
  // completed instead of stopped would put the caster near the far end, well outside the 0.5
  // tolerance below.
  const glm::vec3 stopped = caster.transform().position();
  EXPECT_TRUE(f.player().castingPower);
  // Unscaled updates keep the hand-sign gestures at normal speed while the game around them is
  // slowed.
  EXPECT_EQ(animator->updateMode(), engine::AnimatorUpdateMode::Unscaled);
  EXPECT_EQ(f.LiveCamera(), "PowerCastCam");
  f.harness().StepFrames(2);
  EXPECT_FLOAT_EQ(f.world().time().wantedTimeScale(), Player::kCastTimeScale);
  EXPECT_LT(glm::distance(caster.transform().position(), stopped), 0.5f);  // not sent to the dash's end

  f.player().HandAbility(1);
  f.player().HandAbility(3);
  EXPECT_THAT(f.player().combinationList(), ElementsAre(1, 3));
  // The parameter holds the latest sign, 3, not the number of signs entered so far, which is 2.
  EXPECT_EQ(animator->GetInteger(CharacterAnimation::kJutsuParameter), 3);  // each sign plays its gesture
  EXPECT_THAT(abilities.casts, IsEmpty());
  f.player().HandAbility(2);
  // Asserted because the next line reads the first cast. The vector keeps the order of entry, so
  // signs 1, 3, 2 arrive as (1, 3, 2).
  ASSERT_EQ(abilities.casts.size(), 1u);
  EXPECT_EQ(abilities.casts[0], glm::vec3(1.0f, 3.0f, 2.0f));
  EXPECT_EQ(log.Count("Combination Count = "), 3);
  EXPECT_TRUE(log.Contains("Combination Count = 3"));

  // Nothing in the test closes casting mode: the third sign casts and then restores the list,
  // camera, time scale and animator by itself.
  EXPECT_FALSE(f.player().castingPower);
  EXPECT_THAT(f.player().combinationList(), IsEmpty());
  EXPECT_EQ(f.LiveCamera(), "PlayerCam");
  EXPECT_FLOAT_EQ(f.world().time().wantedTimeScale(), 1.0f);
  EXPECT_EQ(animator->updateMode(), engine::AnimatorUpdateMode::Scaled);
  EXPECT_THAT(events.seen, ElementsAre("cast open", "cast closed"));
  f.player().HandAbility(1);  // outside casting mode: nothing accumulates
  EXPECT_THAT(f.player().combinationList(), IsEmpty());
  EXPECT_EQ(abilities.casts.size(), 1u);
}

TEST(PlayerController, AStumbleClosesCastingModeWithoutCasting) {
  SceneFixture f;
  f.KickOff();
  BaseCharacter& caster = *f.player().Character();
  RecordingAbilities& abilities = RecordingAbilities::On(caster);
  const engine::Animator* animator = AnimatorOf(caster);
  f.player().CastPower();
  // Two signs, one short of a full combination, so the list has something to lose and no cast can
  // come from completing it.
  f.player().HandAbility(2);
  f.player().HandAbility(2);

  f.character(TeamSide::Enemy, Role::Left).Stumble();  // any character's stumble
  EXPECT_FALSE(f.player().castingPower);
  EXPECT_THAT(f.player().combinationList(), IsEmpty());
  EXPECT_THAT(abilities.casts, IsEmpty());
  EXPECT_EQ(animator->updateMode(), engine::AnimatorUpdateMode::Scaled);
  EXPECT_FLOAT_EQ(f.world().time().wantedTimeScale(), 1.0f);
}

}  // namespace
}  // namespace Korvath
