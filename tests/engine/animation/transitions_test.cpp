// Transitions: triggers, conditions, exit times, clip ends, cross-fades and any-state rules.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "animator_fixture.h"

namespace engine::animation_test {
namespace {

using Transitions = AnimatorTest;

TEST_F(Transitions, TriggerIsConsumedByTheTransitionThatUsesIt) {
  animator.SetTrigger("Shoot");
  Advance(0.1f);
  EXPECT_EQ(animator.currentStateName(), "Shoot");
  EXPECT_NEAR(animator.normalizedTime(), 0.2, 1e-6);
  EXPECT_FALSE(animator.GetBool("Shoot"));
  // Consumed: no second shot once this one ends.
  Advance(0.5f);
  EXPECT_EQ(animator.currentStateName(), "Idle");
}

TEST_F(Transitions, TriggerStaysSetUntilATransitionUsesItOrItIsReset) {
  animator.SetTrigger("Pass");  // only the Run state passes
  Advance(0.1f, 3);
  EXPECT_EQ(animator.currentStateName(), "Idle");
  EXPECT_TRUE(animator.GetBool("Pass"));

  // Idle -> Run -> Pass within one advance: the waiting trigger is used on entering Run.
  animator.SetBool("IsRunning", true);
  Advance(0.1f);
  EXPECT_EQ(animator.currentStateName(), "Pass");
  EXPECT_NEAR(animator.normalizedTime(), 0.25, 1e-6);
  EXPECT_FALSE(animator.GetBool("Pass"));

  Advance(0.3f);  // the pass clip ends: back to running
  EXPECT_EQ(animator.currentStateName(), "Run");
  animator.SetTrigger("Pass");
  animator.ResetTrigger("Pass");
  Advance(0.1f);
  EXPECT_EQ(animator.currentStateName(), "Run");
}

struct ClipEndCase {
  const char* name;
  const char* start;
  float delta;
  int advances;
  const char* state;
  double normalizedTime;
  bool inTransition;
  bool running = false;  // IsRunning, which keeps Run from going back to Idle
};

class ClipEnd : public Transitions, public ::testing::WithParamInterface<ClipEndCase> {};

TEST_P(ClipEnd, TheTimeLeftAfterTheExitGoesToTheNextState) {
  const ClipEndCase& c = GetParam();
  animator.SetBool("IsRunning", c.running);
  animator.Play(c.start);
  Advance(c.delta, c.advances);
  EXPECT_EQ(animator.currentStateName(), c.state);
  EXPECT_NEAR(animator.normalizedTime(), c.normalizedTime, 1e-6);
  EXPECT_EQ(animator.IsInTransition(), c.inTransition);
}

INSTANTIATE_TEST_SUITE_P(Rows, ClipEnd,
                         ::testing::Values(
                             // Shoot: 0.5 s clip, exit at its end.
                             ClipEndCase{"FramesShortOfTheEnd", "Shoot", 0.1f, 4, "Shoot", 0.8, false},
                             ClipEndCase{"FrameLandingOnTheEnd", "Shoot", 0.1f, 5, "Idle", 0.0, false},
                             ClipEndCase{"OneAdvancePastTheEnd", "Shoot", 0.7f, 1, "Idle", 0.1, false},
                             // Fall: 1 s clip at half speed, then a 0.25 s cross-fade into Idle (2 s clip).
                             ClipEndCase{"SlowClipEndsLater", "Fall", 0.3f, 6, "Fall", 0.9, false},
                             ClipEndCase{"CrossFadeAfterTheEnd", "Fall", 2.1f, 1, "Idle", 0.05, true},
                             // Pass: 0.4 s, then Run (1 s loop): leftover 0.6 s of running.
                             ClipEndCase{"IntoALoop", "Pass", 1.0f, 1, "Run", 0.6, false, true}),
                         CaseName());

TEST_F(Transitions, ExitTimeBelowOneComesBackEachCycleAndAboveOneOnlyOnce) {
  const auto controller = AnimatorController::Parse("exit.json", R"({
    "parameters": {"Go": {"kind": "bool"}},
    "clips": {"Loop": {"length": 1, "loop": true}, "End": {"length": 1}},
    "defaultState": "Cycle",
    "states": {
      "Cycle": {"clip": "Loop", "transitions": [{"to": "Done", "exitTime": 0.5, "conditions": [{"parameter": "Go", "is": true}]}]},
      "Once": {"clip": "Loop", "transitions": [{"to": "Done", "exitTime": 1.5, "conditions": [{"parameter": "Go", "is": true}]}]},
      "Done": {"clip": "End"}}})");
  animator.SetController(controller);
  Advance(0.7f);  // 0.5 passed while Go was false
  animator.SetBool("Go", true);
  Advance(0.7f);  // Go now holds, but the exit time is only checked when crossed
  EXPECT_EQ(animator.currentStateName(), "Cycle");
  Advance(0.2f);  // crosses 1.5
  EXPECT_EQ(animator.currentStateName(), "Done");
  EXPECT_NEAR(animator.normalizedTime(), 0.1, 1e-6);

  animator.SetBool("Go", false);
  animator.Play("Once");
  Advance(1.6f);
  animator.SetBool("Go", true);
  Advance(3.0f);
  EXPECT_EQ(animator.currentStateName(), "Once");
}

TEST_F(Transitions, CrossFadeIsReadableAndATransitionDuringItEndsIt) {
  animator.SetBool("IsRunning", true);
  Advance(0.1f);
  EXPECT_EQ(animator.currentStateName(), "Run");
  EXPECT_TRUE(animator.IsInTransition());
  EXPECT_FLOAT_EQ(animator.transitionProgress(), 0.5f);
  EXPECT_EQ(animator.PoseName(), "Run/Run@0.100 0.50 < Idle/Idle@0.050");
  const AnimatorPose pose = animator.pose();
  EXPECT_EQ(pose.fadeState, "Idle");
  EXPECT_FLOAT_EQ(pose.weight, 0.5f);
  EXPECT_FLOAT_EQ(pose.fadeClipTime, 0.1f);

  Advance(0.1f);
  EXPECT_FALSE(animator.IsInTransition());
  EXPECT_EQ(animator.PoseName(), "Run/Run@0.200");

  animator.SetBool("IsRunning", false);
  Advance(0.1f);  // fading back to Idle...
  ASSERT_TRUE(animator.IsInTransition());
  animator.SetTrigger("Shoot");  // ...cut short by a shot, which has no cross-fade
  Advance(0.1f);
  EXPECT_EQ(animator.currentStateName(), "Shoot");
  EXPECT_FALSE(animator.IsInTransition());
  EXPECT_EQ(animator.pose().fadeState, "");
}

TEST_F(Transitions, AnyStateRestartsItselfOnlyWhenAllowed) {
  animator.SetTrigger("Fall");
  Advance(0.2f);
  EXPECT_EQ(animator.currentStateName(), "Fall");
  EXPECT_NEAR(animator.normalizedTime(), 0.1, 1e-6);  // half speed
  animator.SetTrigger("Fall");                        // allowed to restart itself
  Advance(0.2f);
  EXPECT_NEAR(animator.normalizedTime(), 0.1, 1e-6);
  EXPECT_EQ(calls(), (Calls{"Fell()", "Fell()"}));

  // Shoot may not restart itself: a second shot waits for the first to end.
  calls().clear();
  animator.SetTrigger("Shoot");
  Advance(0.1f);
  animator.SetTrigger("Shoot");
  Advance(0.1f);
  EXPECT_EQ(animator.currentStateName(), "Shoot");
  EXPECT_NEAR(animator.normalizedTime(), 0.4, 1e-6);
  EXPECT_TRUE(animator.GetBool("Shoot"));
  Advance(0.4f);  // ends at 0.5 s, Idle, and straight back into Shoot for the last 0.1 s
  EXPECT_EQ(animator.currentStateName(), "Shoot");
  EXPECT_NEAR(animator.normalizedTime(), 0.2, 1e-6);
  EXPECT_FALSE(animator.GetBool("Shoot"));
  EXPECT_EQ(calls(), (Calls{"Release(shoot)", "Follow(0.5)"}));
}

TEST_F(Transitions, IntegerConditionsOfTheTestController) {
  struct Step {
    int jutsu;
    const char* state;
  };
  // Idle -> Sign when Jutsu > 0; Sign -> Idle when Jutsu == 0.
  for (const Step s : {Step{-1, "Idle"}, Step{2, "Sign"}, Step{-1, "Sign"}, Step{0, "Idle"}, Step{1, "Sign"}}) {
    animator.SetInteger("Jutsu", s.jutsu);
    Advance(0.1f);
    EXPECT_EQ(animator.currentStateName(), s.state) << "Jutsu " << s.jutsu;
  }
}

struct ConditionCase {
  const char* kind;
  const char* condition;  // JSON of the condition's comparison
  const char* value;      // what the parameter is set to
  bool holds;
};

class Conditions : public Transitions, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(Conditions, DecideTheTransition) {
  const ConditionCase& c = GetParam();
  animator.SetController(AnimatorController::Parse(
      "conditions.json",
      fmt::format(R"({{"parameters": {{"P": {{"kind": "{}"}}}}, "clips": {{"C": {{"length": 1}}}}, "defaultState": "A",
                      "states": {{"A": {{"clip": "C", "transitions": [{{"to": "B", "conditions": [{{"parameter": "P", {}}}]}}]}},
                                 "B": {{"clip": "C"}}}}}})",
                  c.kind, c.condition)));
  const std::string kind = c.kind;
  if (kind == "bool") animator.SetBool("P", std::string(c.value) == "true");
  if (kind == "int") animator.SetInteger("P", std::stoi(c.value));
  if (kind == "float") animator.SetFloat("P", std::stof(c.value));
  Advance(0.1f);
  EXPECT_EQ(animator.currentStateName(), c.holds ? "B" : "A") << c.kind << " " << c.condition << " with " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Conditions,
    ::testing::Values(
        ConditionCase{"bool", R"("is": true)", "true", true}, ConditionCase{"bool", R"("is": true)", "false", false},
        ConditionCase{"bool", R"("is": false)", "false", true}, ConditionCase{"bool", R"("is": false)", "true", false},
        ConditionCase{"int", R"("greater": 2)", "3", true}, ConditionCase{"int", R"("greater": 2)", "2", false},
        ConditionCase{"int", R"("less": 2)", "1", true}, ConditionCase{"int", R"("less": 2)", "2", false},
        ConditionCase{"int", R"("equals": -4)", "-4", true}, ConditionCase{"int", R"("equals": -4)", "4", false},
        ConditionCase{"int", R"("notEquals": 0)", "0", false}, ConditionCase{"int", R"("notEquals": 0)", "7", true},
        ConditionCase{"float", R"("greater": 0.5)", "0.5", false},
        ConditionCase{"float", R"("greater": 0.5)", "0.75", true},
        ConditionCase{"float", R"("less": 0.5)", "0.25", true}, ConditionCase{"float", R"("less": 0.5)", "0.5", false},
        ConditionCase{"float", R"("equals": 1.5)", "1.5", true},
        ConditionCase{"float", R"("notEquals": 1.5)", "1.5", false}));

TEST_F(Transitions, CycleOffsetAndSpeedParametersApplyOnEntry) {
  animator.SetFloat("RunSpeed", 2.0f);
  animator.SetBool("IsRunning", true);
  Advance(0.1f);
  EXPECT_NEAR(animator.normalizedTime(), 0.2, 1e-6);
  animator.SetFloat("Offset", 0.25f);
  animator.SetBool("IsRunning", false);
  Advance(0.1f);  // Idle starts a quarter into its 2 s clip
  EXPECT_EQ(animator.currentStateName(), "Idle");
  EXPECT_NEAR(animator.normalizedTime(), 0.3, 1e-6);
}

TEST_F(Transitions, ACycleOfImmediateTransitionsIsCutAndWarnedOnce) {
  animator.SetController(AnimatorController::Parse("loop.json", R"({
    "parameters": {"Flip": {"kind": "bool", "default": true}},
    "clips": {"C": {"length": 1, "loop": true}},
    "defaultState": "A",
    "states": {
      "A": {"clip": "C", "transitions": [{"to": "B", "conditions": [{"parameter": "Flip", "is": true}]}]},
      "B": {"clip": "C", "transitions": [{"to": "A", "conditions": [{"parameter": "Flip", "is": true}]}]}}})"));
  Advance(0.1f, 3);
  // An even number of transitions per advance: back in A, with the time played there.
  static_assert(Animator::kMaxTransitionsPerAdvance % 2 == 0);
  EXPECT_EQ(animator.currentStateName(), "A");
  EXPECT_NEAR(animator.normalizedTime(), 0.1, 1e-6);
  EXPECT_EQ(logs.Count("transitions in one advance"), 1);
}

}  // namespace
}  // namespace engine::animation_test
