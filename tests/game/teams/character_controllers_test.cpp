// The shipped animator controllers of field characters and goalkeepers understand every
// parameter the game sets, and play the gestures the game asks for.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"

namespace Korvath {
namespace {

using engine::AnimatorParameterKind;
using ::testing::ElementsAre;

// Runs the animator controllers from the game's data directory on bare objects, without the game
// code that normally drives them. The tests set parameters by name, advance the animator by hand
// in small steps and compare the name of the current state. EventRecorder takes the place of the
// components that receive the clips' events and keeps the calls in order. A change to a controller
// file that renames a parameter or state, or alters a clip's length or events, shows up here.
const std::string kData = SHURIKEN_DATA_DIR;

/// Records the animation events a character's clips call.
struct EventRecorder : engine::Component {
  std::vector<std::string> calls;
  void Awake() override {
    for (const char* op :
         {"PushBallAnimationEvent", "LaunchSpellAnim", "LaunchProjectileAnim", "LaunchProximityAnim"}) {
      // op is captured by value because the loop variable is gone when the event fires; the
      // pointer stays valid since it refers to a string literal.
      Expose(op, [this, op] { calls.push_back(op); });
    }
  }
};

// The members depend on their order of declaration: the world comes first, the log capture starts
// before the controller is loaded, and the recorder is on the object before the animator.
struct ControllerTest : ::testing::Test {
  engine::testing::Harness h{1, 0.05f};
  engine::testing::LogCapture logs{h.world().log()};
  engine::GameObject& body = h.world().CreateObject("Character");
  EventRecorder& events = body.AddComponent<EventRecorder>();
  engine::Animator& animator =
      body.AddComponent<engine::Animator>(engine::AnimatorController::Load(kData + "/animation/character.json"));

  void Advance(float seconds) {
    // The margin of 1e-4 absorbs the rounding of the summed steps, so a multiple of 0.05 does not
    // gain an extra step: 0.1 s gives exactly two.
    for (float t = 0; t < seconds - 1e-4f; t += 0.05f) animator.Advance(0.05f);
  }
  std::string State() const { return std::string(animator.currentStateName()); }
};

TEST_F(ControllerTest, HasEveryParameterTheDriverSetsWithItsKind) {
  struct Parameter {
    const char* name;
    AnimatorParameterKind kind;
  };
  const Parameter parameters[] = {
      {"IsRunning", AnimatorParameterKind::Bool},        {"IdleEngagement", AnimatorParameterKind::Trigger},
      {"IdleMatch", AnimatorParameterKind::Trigger},     {"Win", AnimatorParameterKind::Trigger},
      {"Celebration", AnimatorParameterKind::Trigger},   {"Loose", AnimatorParameterKind::Trigger},
      {"Tackle", AnimatorParameterKind::Trigger},        {"Shoot", AnimatorParameterKind::Trigger},
      {"Pass", AnimatorParameterKind::Trigger},          {"Stumble", AnimatorParameterKind::Trigger},
      {"Fall", AnimatorParameterKind::Trigger},          {"Jump", AnimatorParameterKind::Trigger},
      {"CastSpell", AnimatorParameterKind::Trigger},     {"CastProjectile", AnimatorParameterKind::Trigger},
      {"CastProximity", AnimatorParameterKind::Trigger}, {"Jutsu", AnimatorParameterKind::Int},
      {"DoingJutsu", AnimatorParameterKind::Int},        {"Offset", AnimatorParameterKind::Float},
  };
  const engine::AnimatorController& controller = *animator.controller();
  for (const Parameter& p : parameters) {
    const int index = controller.FindParameter(p.name);
    // Stops the test here, because a negative index would turn into a huge one in the next line.
    ASSERT_GE(index, 0) << p.name;
    EXPECT_EQ(controller.parameters()[static_cast<std::size_t>(index)].kind, p.kind) << p.name;
  }
}

TEST_F(ControllerTest, RunningPushesTheBallOncePerStrideAndStops) {
  animator.SetBool("IsRunning", true);
  // One step enters Run, so the strides are counted from about the start of the clip.
  Advance(0.05f);
  EXPECT_EQ(State(), "Run");
  Advance(1.4f);  // two strides of 0.7 s
  // The 1.4 s are 28 steps and cover two strides, each with one push event; a doubled or missing
  // event changes the count.
  EXPECT_EQ(std::count(events.calls.begin(), events.calls.end(), "PushBallAnimationEvent"), 2);
  animator.SetBool("IsRunning", false);
  Advance(0.05f);
  EXPECT_EQ(State(), "Idle");
}

TEST_F(ControllerTest, EachTriggerPlaysItsGestureAndActionsReturnToIdle) {
  struct Case {
    const char* trigger;
    const char* state;
    bool returns;
  };
  // Rows with returns set to true are gestures that end by themselves; the others must hold their
  // state until something else is triggered.
  const Case cases[] = {
      {"Shoot", "Shoot", true},
      {"Pass", "Pass", true},
      {"Tackle", "Tackle", true},
      {"Stumble", "Stumble", true},
      {"Fall", "Fall", true},
      {"Jump", "Jump", true},
      {"CastSpell", "CastSpell", true},
      {"CastProjectile", "CastProjectile", true},
      {"CastProximity", "CastProximity", true},
      {"Win", "Win", false},
      {"Celebration", "Celebration", false},
      {"Loose", "Lose", false},
      {"IdleMatch", "IdleMatch", false},
      {"IdleEngagement", "IdleEngagement", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    // Needed because states such as Win never leave by themselves and would otherwise be the
    // starting point of the next row.
    animator.Play("Idle");
    animator.SetTrigger(c.trigger);
    Advance(0.05f);
    EXPECT_EQ(State(), c.state);
    // Has to be longer than the longest gesture that returns; in the other rows it shows that the
    // pose is still held.
    Advance(4.0f);
    EXPECT_EQ(State(), c.returns ? "Idle" : c.state);
  }
}

TEST_F(ControllerTest, CastGesturesReleaseTheirSpellOnce) {
  for (const char* trigger : {"CastProjectile", "CastSpell", "CastProximity"}) {
    animator.SetTrigger(trigger);
    // Leaves time for the release event and the end of the gesture before the next trigger. The
    // calls add up over all three, so the list below proves both their order and that none fires
    // twice.
    Advance(2.0f);
  }
  EXPECT_THAT(events.calls, ElementsAre("LaunchProjectileAnim", "LaunchSpellAnim", "LaunchProximityAnim"));
}

TEST_F(ControllerTest, HandSignsFollowTheJutsuNumberAndACelebrationEndsAtTheKickOffIdle) {
  // The order 2, 1, 3 shows that the number selects the sign and not the sequence in which signs
  // are played.
  for (int sign : {2, 1, 3}) {
    animator.SetInteger("Jutsu", sign);
    Advance(0.1f);
    EXPECT_EQ(State(), "HandSign" + std::to_string(sign));
    // A sign lasts while the number is set; writing 0 is what brings the state back to Idle.
    animator.SetInteger("Jutsu", 0);
    Advance(0.1f);
    EXPECT_EQ(State(), "Idle");
  }
  animator.SetTrigger("Celebration");
  Advance(3.0f);
  animator.SetTrigger("IdleEngagement");
  Advance(0.1f);
  EXPECT_EQ(State(), "IdleEngagement");
  animator.SetTrigger("Fall");  // a stun interrupts any gesture
  Advance(0.1f);
  EXPECT_EQ(State(), "Fall");
  EXPECT_FALSE(logs.Contains("", engine::LogLevel::Warn));
}

TEST(KeeperController, SlidesByTriggerAndRestsWhenStill) {
  engine::testing::Harness h;
  engine::GameObject& keeper = h.world().CreateObject("Keeper");
  auto& animator =
      keeper.AddComponent<engine::Animator>(engine::AnimatorController::Load(kData + "/animation/goalkeeper.json"));
  animator.SetBool("IsMoving", true);
  animator.SetTrigger("Right");
  animator.Advance(0.02f);
  EXPECT_EQ(animator.currentStateName(), "SlideRight");
  // The second slide starts straight from the first, with IsMoving still set and no return to
  // Guard in between.
  animator.SetTrigger("Left");
  animator.Advance(0.02f);
  EXPECT_EQ(animator.currentStateName(), "SlideLeft");
  // Clearing the flag is enough to end a slide; no trigger is involved.
  animator.SetBool("IsMoving", false);
  animator.Advance(0.02f);
  EXPECT_EQ(animator.currentStateName(), "Guard");
}

}  // namespace
}  // namespace Korvath
