// Animation events: once per crossed mark whatever the delta, in scaled or unscaled time, up to
// the moment a state is left, and guarded like every callback.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "animator_fixture.h"

namespace engine::animation_test {
namespace {

using Events = AnimatorTest;

struct DeltaCase {
  const char* name;
  float delta;
  int advances;
  // Written to the RunSpeed parameter, which scales how fast the run clip plays.
  float runSpeed;
  int steps;  // marks crossed: the run clip has two per 1 s cycle, at 0.25 and 0.75
};

// Takes the shared fixture and adds the parameter through WithParamInterface, as TestWithParam
// would bring in a second ::testing::Test base.
class MarksCrossed : public Events, public ::testing::WithParamInterface<DeltaCase> {};

TEST_P(MarksCrossed, FireOnceEachInOrder) {
  const DeltaCase& c = GetParam();
  animator.SetFloat("RunSpeed", c.runSpeed);
  animator.SetBool("IsRunning", true);
  Advance(c.delta, c.advances);
  ASSERT_EQ(static_cast<int>(calls().size()), c.steps);
  for (std::size_t i = 0; i < calls().size(); ++i) {
    // Even calls must be the 0.25 mark and odd ones the 0.75 mark, so a swap or a repeat shows
    // even when the total is right.
    ASSERT_EQ(calls()[i], i % 2 == 0 ? "Step(1)" : "Step(2)") << "call " << i;
  }
}

// Cycles are delta times advances times speed. OneDeltaSkippingFiveMarks covers 2.6 cycles and
// crosses 0.25, 0.75, 1.25, 1.75 and 2.25. SeveralLoopsPerFrame covers 0.35 * 3 * 6 = 6.3 cycles:
// 12 marks plus the one at 6.25. FramesLandingOnMarks ends frames exactly on a mark, which must
// fire once and not in both neighbouring frames.
INSTANTIATE_TEST_SUITE_P(Rows, MarksCrossed,
                         ::testing::Values(DeltaCase{"SmallFrames", 0.1f, 30, 1.0f, 6},  // 3 s: 0.25 ... 2.75
                                           DeltaCase{"LongestFrames", 1.0f / 3.0f, 9, 1.0f, 6},
                                           DeltaCase{"FramesLandingOnMarks", 0.25f, 4, 1.0f, 2},
                                           DeltaCase{"OneDeltaSkippingFiveMarks", 2.6f, 1, 1.0f, 5},
                                           DeltaCase{"TenLoopsInTenFrames", 0.1f, 10, 10.0f, 20},
                                           DeltaCase{"SeveralLoopsPerFrame", 0.35f, 3, 6.0f, 13},  // 6.3 cycles
                                           DeltaCase{"StandingStill", 0.1f, 10, 0.0f, 0}),
                         CaseName());

TEST_F(Events, ARunawaySpeedFiresOnlyTheLatestCyclesAndWarnsOnce) {
  animator.SetFloat("RunSpeed", 1e6f);
  animator.SetBool("IsRunning", true);
  Advance(0.1f, 2);                                    // 100000 cycles each
  const int cap = 2 * Animator::kMaxCyclesPerAdvance;  // two marks a cycle
  EXPECT_LE(static_cast<int>(calls().size()), 2 * cap);
  // The slack of 4 is two marks, or one cycle, for each of the two advances.
  EXPECT_GE(static_cast<int>(calls().size()), 2 * cap - 4);
  EXPECT_EQ(logs.Count("cycles of clip \"Run\" in one advance"), 1);
  // The cap limits the events, not the time: the position still moves the full 2 * 100000 cycles.
  EXPECT_NEAR(animator.normalizedTime(), 2e5, 1.0);
}

TEST_F(Events, UnscaledAnimatorsPlayUnderTimeScaleZeroAndTheModeSwitchesAtRunTime) {
  GameObject& other = world.CreateObject("Other");
  EventRecorder& otherCalls = other.AddComponent<EventRecorder>();
  Animator& unscaled = other.AddComponent<Animator>(TestController());
  unscaled.SetUpdateMode(AnimatorUpdateMode::Unscaled);
  for (Animator* a : {&animator, &unscaled}) a->SetBool("IsRunning", true);

  world.time().SetTimeScale(0.0f);
  h.StepFrames(10);  // 1 s of real time
  EXPECT_EQ(calls().size(), 0u);
  // Ten frames of 0.1 s take the unscaled animator through one whole cycle, while the scaled one
  // stands still.
  EXPECT_EQ(otherCalls.calls, (Calls{"Step(1)", "Step(2)"}));

  animator.SetUpdateMode(AnimatorUpdateMode::Unscaled);
  unscaled.SetUpdateMode(AnimatorUpdateMode::Scaled);
  h.StepFrames(5);
  // After the swap the hero moves from 0 to 0.5 and crosses 0.25, while the zero scale now holds
  // the other animator at 1.0.
  EXPECT_EQ(calls(), (Calls{"Step(1)"}));
  EXPECT_EQ(otherCalls.calls.size(), 2u);

  // Scaled time follows the scale, unscaled time ignores it.
  world.time().SetTimeScale(0.5f);
  h.StepFrames(4);
  // Four frames add 0.4 to the hero's 0.5, and half of that, 0.2, to the other animator's 1.0.
  EXPECT_NEAR(animator.normalizedTime(), 0.9, 1e-5);
  EXPECT_NEAR(unscaled.normalizedTime(), 1.2, 1e-5);
}

TEST_F(Events, MarksUpToTheMomentAStateIsLeftFire) {
  // Shoot (0.5 s) releases at 0.3 and follows through at its very end, where it hands over to
  // Idle, whose mark is at 1 s.
  animator.Play("Shoot");
  // One advance runs through both states: 0.5 s of Shoot, then the remaining 1.1 s in Idle, enough
  // to reach its mark once.
  Advance(1.6f);
  EXPECT_EQ(calls(), (Calls{"Release(shoot)", "Follow(0.5)", "Breathe()"}));

  // A mark after the exit time never fires.
  calls().clear();
  // The new controller starts in its default state, Cast. Its exit at 0.6 lies between the marks
  // at 0.4 and 0.8, so the late one stays silent although the 2 s delta spans it.
  animator.SetController(AnimatorController::Parse("early_exit.json", R"({
    "clips": {"Cast": {"length": 1, "events": [{"time": 0.4, "function": "Release", "string": "early"},
                                               {"time": 0.8, "function": "Release", "string": "late"}]},
              "Rest": {"length": 1, "loop": true}},
    "defaultState": "Cast",
    "states": {"Cast": {"clip": "Cast", "transitions": [{"to": "Rest", "exitTime": 0.6}]}, "Rest": {"clip": "Rest"}}})"));
  Advance(2.0f);
  EXPECT_EQ(animator.currentStateName(), "Rest");
  EXPECT_EQ(calls(), (Calls{"Release(early)"}));
}

TEST_F(Events, AStateLeftTheMomentItIsEnteredStillFiresItsMarkAtThatMoment) {
  // Fall (mark at 0) is entered first; the waiting Shoot trigger leaves it at once.
  animator.SetTrigger("Fall");
  animator.SetTrigger("Shoot");
  Advance(0.1f);
  EXPECT_EQ(animator.currentStateName(), "Shoot");
  // Shoot's own release comes at 0.3 s, beyond this 0.1 s advance, so Fell() stands alone.
  EXPECT_EQ(calls(), (Calls{"Fell()"}));
}

TEST_F(Events, AMarkAtTheStartFiresOnceWhenTheStateIsEntered) {
  animator.Play("Fall");
  // A zero delta comes first: the mark at time 0 must not fire again once time moves.
  Advance(0.0f);
  Advance(0.1f, 5);
  EXPECT_EQ(calls(), (Calls{"Fell()"}));
}

TEST_F(Events, AnOperationNoComponentExposesIsCountedAtEachCrossing) {
  GameObject& mute = world.CreateObject("Mute");
  Animator& silent = mute.AddComponent<Animator>(TestController());
  silent.SetBool("IsRunning", true);
  silent.Advance(2.0f);
  // Two cycles with two marks each make four failures, and playback goes on regardless.
  EXPECT_EQ(world.errors().count(), 4u);
  EXPECT_EQ(world.errors().recent().back(),
            "animation event of Mute (engine::Animator) failed: missing key: Step: no component of Mute exposes it");
  EXPECT_EQ(silent.currentStateName(), "Run");
  EXPECT_NEAR(silent.normalizedTime(), 2.0, 1e-6);
}

struct ThrowingStep : Component {
  void Awake() override {
    Expose("Step", [] { throw std::runtime_error("boom"); });
  }
};

TEST_F(Events, AReceiverThatThrowsIsCountedAndTheOthersStillHearIt) {
  hero.AddComponent<ThrowingStep>();
  animator.SetBool("IsRunning", true);
  Advance(1.0f);
  EXPECT_EQ(calls(), (Calls{"Step(1)", "Step(2)"}));
  // One failure for each mark: the throw at 0.25 does not keep the mark at 0.75 from firing.
  EXPECT_EQ(world.errors().count(), 2u);
  EXPECT_NE(world.errors().recent().front().find("boom"), std::string::npos);
}

/// On its first "Step", disables the animator or makes it play another state.
struct Interrupter : Component {
  enum class Action { Disable, Deactivate, Play, ChangeController };
  explicit Interrupter(Action a) : action(a) {}
  void Awake() override {
    Expose("Step", [this] {
      // Acts once, so an animator that is enabled again is not stopped at its next mark.
      if (done) return;
      done = true;
      Animator& animator = *gameObject().GetComponent<Animator>();
      switch (action) {
        case Action::Disable:
          animator.SetEnabled(false);
          break;
        case Action::Deactivate:
          gameObject().SetActive(false);
          break;
        case Action::Play:
          animator.Play("Fall");
          break;
        case Action::ChangeController:
          animator.SetController(TestController());
          break;
      }
    });
  }
  Action action;
  bool done = false;
};

struct InterruptCase {
  const char* name;
  Interrupter::Action action;
  const char* state;
  double normalizedTime;
};

class Interrupted : public Events, public ::testing::WithParamInterface<InterruptCase> {};

// Three seconds would cross six marks, but the action taken at 0.25 ends the advance there.
// Disabling leaves the position on that mark. Play and SetController leave the new state at 0 with
// the remaining 2.75 s unspent, and Fall's mark at 0 does not fire within this advance either.
TEST_P(Interrupted, TheRestOfTheAdvanceIsDropped) {
  const InterruptCase& c = GetParam();
  hero.AddComponent<Interrupter>(c.action);
  animator.SetBool("IsRunning", true);
  Advance(3.0f);
  EXPECT_EQ(calls(), (Calls{"Step(1)"}));
  EXPECT_EQ(animator.currentStateName(), c.state);
  EXPECT_NEAR(animator.normalizedTime(), c.normalizedTime, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Rows, Interrupted,
                         ::testing::Values(InterruptCase{"Disabled", Interrupter::Action::Disable, "Run", 0.25},
                                           InterruptCase{"Deactivated", Interrupter::Action::Deactivate, "Run", 0.25},
                                           InterruptCase{"PlayedAnotherState", Interrupter::Action::Play, "Fall", 0.0},
                                           InterruptCase{"NewController", Interrupter::Action::ChangeController, "Idle",
                                                         0.0}),
                         CaseName());

TEST_F(Events, PlaybackResumesAfterTheInterruptingMark) {
  hero.AddComponent<Interrupter>(Interrupter::Action::Disable);
  animator.SetBool("IsRunning", true);
  Advance(3.0f);
  animator.SetEnabled(true);
  // 0.25 + 0.5 ends exactly on the mark at 0.75. The first mark is not repeated, and the 2.75 s
  // dropped earlier are not made up.
  Advance(0.5f);
  EXPECT_EQ(calls(), (Calls{"Step(1)", "Step(2)"}));
  EXPECT_NEAR(animator.normalizedTime(), 0.75, 1e-6);
}

}  // namespace
}  // namespace engine::animation_test
