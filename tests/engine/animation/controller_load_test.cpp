// Reading controller files: what the test controller holds, and every way a file is refused.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "animator_fixture.h"
#include "engine/animation/controller_library.h"
#include "engine/resources/data_error.h"
#include "engine/testing/temp_dir.h"

namespace engine::animation_test {
namespace {

// States, clips and parameters refer to each other by index. A check therefore often takes two
// steps: from a name to the state's index, then from the state's clip or speedParameter to the
// entry it points at.
TEST(ControllerLoad, TestControllerHoldsWhatTheFileSays) {
  const auto controller = TestController();
  ASSERT_EQ(controller->states().size(), 6u);
  EXPECT_EQ(controller->states()[controller->defaultState()].name, "Idle");

  const AnimatorState& run = controller->states()[controller->FindState("Run")];
  const AnimationClip& runClip = controller->clips()[run.clip];
  EXPECT_EQ(runClip.name, "Run");
  EXPECT_TRUE(runClip.loop);
  EXPECT_DOUBLE_EQ(runClip.length, 1.0);
  // Written out of order in the file; kept in time order.
  ASSERT_EQ(runClip.events.size(), 2u);
  EXPECT_DOUBLE_EQ(runClip.events[0].time, 0.25);
  // The argument keeps its type: a 1 read as a float would not compare equal to a MessageArg
  // holding an int.
  EXPECT_EQ(runClip.events[0].argument, MessageArg(1));
  EXPECT_EQ(controller->parameters()[run.speedParameter].name, "RunSpeed");

  const AnimatorState& fall = controller->states()[controller->FindState("Fall")];
  EXPECT_DOUBLE_EQ(fall.speed, 0.5);
  ASSERT_EQ(fall.transitions.size(), 1u);
  EXPECT_EQ(fall.transitions[0].exitTime, 1.0);
  EXPECT_DOUBLE_EQ(fall.transitions[0].duration, 0.25);

  // Order matters here: the first entry must be the Fall transition, which may enter Fall again
  // while Fall is playing, and the second must be one that may not re-enter its own target.
  ASSERT_EQ(controller->anyStateTransitions().size(), 2u);
  EXPECT_EQ(controller->states()[controller->anyStateTransitions()[0].to].name, "Fall");
  EXPECT_TRUE(controller->anyStateTransitions()[0].canTransitionToSelf);
  EXPECT_FALSE(controller->anyStateTransitions()[1].canTransitionToSelf);

  const int speed = controller->FindParameter("RunSpeed");
  ASSERT_GE(speed, 0);
  EXPECT_EQ(controller->parameters()[speed].kind, AnimatorParameterKind::Float);
  EXPECT_FLOAT_EQ(controller->parameters()[speed].defaultValue.number, 1.0f);
}

TEST(ControllerLoad, IdsAreHashedNamesAndANameMustMatchItsId) {
  // Evaluated by the compiler, so these two lines also require StringToHash to be constexpr. The
  // second one shows that upper and lower case give different ids.
  static_assert(Animator::StringToHash("IsRunning") == AnimatorNameHash("IsRunning"));
  static_assert(Animator::StringToHash("IsRunning") != Animator::StringToHash("isRunning"));
  // 32-bit FNV-1a reference values.
  EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));
  // The cast to int wraps: 0xe40c292c is above the largest 32-bit int and becomes -468965076. A
  // negative id is therefore ordinary, unlike a negative index, which means not found.
  EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));

  // The smallest useful controller: one parameter, one clip and one state. Its text is passed in
  // directly, and the first argument is the file name that errors would carry.
  const auto controller = AnimatorController::Parse("x.json", R"({
    "parameters": {"PtAZo": {"kind": "bool"}},
    "clips": {"C": {"length": 1}}, "defaultState": "S", "states": {"S": {"clip": "C"}}})");
  // "PLcna" has the same id as "PtAZo": looking it up by name must not find the other one.
  ASSERT_EQ(Animator::StringToHash("PLcna"), Animator::StringToHash("PtAZo"));
  EXPECT_EQ(controller->FindParameter("PtAZo"), 0);
  EXPECT_EQ(controller->FindParameter(Animator::StringToHash("PtAZo")), 0);
  // The ids are equal, so an id lookup cannot tell the two names apart. A lookup by name has to
  // compare the text as well, and reports -1 here instead of index 0.
  EXPECT_EQ(controller->FindParameter("PLcna"), -1);
  // State ids come from the same hash as parameter ids.
  EXPECT_EQ(controller->FindState(Animator::StringToHash("S")), 0);
  EXPECT_EQ(controller->FindState("T"), -1);
}

// One broken controller text and the error it must lead to.
struct BadFile {
  const char* name;
  std::string json;  // the controller text
  // Exact place in the document, starting at the root $, with member names after dots and array
  // positions in brackets. A required key that is absent is reported at the place where it should
  // have been, as in $.clips.IdleClip.events[0].function.
  const char* path;
  const char* problem;  // fragment of the problem text
};

// A valid controller around the pieces each case breaks.
std::string Controller(std::string_view parameters, std::string_view clips, std::string_view states,
                       std::string_view extra = "") {
  // Doubled braces come out as literal ones, and each single pair takes an argument. The first
  // three arguments are member lists without their outer braces. The last one lands after the
  // closing brace of the states, so it must bring its own leading comma, as in , "anyState":
  // [...]. The default state is fixed to Idle, which is how a row without that state provokes the
  // $.defaultState error.
  return fmt::format(R"({{"parameters": {{{}}}, "clips": {{{}}}, "defaultState": "Idle", "states": {{{}}}{}}})",
                     parameters, clips, states, extra);
}
// One bool, one float and one trigger, so a condition can be tried against the wrong kind. Rows
// about int parameters declare their own.
const std::string kParams = R"("Run": {"kind": "bool"}, "Speed": {"kind": "float"}, "Go": {"kind": "trigger"})";
const std::string kClips = R"("IdleClip": {"length": 1, "loop": true})";
const std::string kIdle = R"("Idle": {"clip": "IdleClip"})";
// Makes the given object the sole transition of Idle, which is why its errors lie under
// $.states.Idle.transitions[0]. State B is there as a valid target, so a row can break one thing
// and leave the rest correct. The formatted states reach Controller as an argument, so their
// braces are not read as placeholders a second time.
std::string WithTransition(std::string_view transition) {
  return Controller(
      kParams, kClips,
      fmt::format(R"("Idle": {{"clip": "IdleClip", "transitions": [{}]}}, "B": {{"clip": "IdleClip"}})", transition));
}

class ControllerErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(ControllerErrors, NameFileAndPath) {
  const BadFile& c = GetParam();
  try {
    // The path is a label for the error, and the test expects it back unchanged from error.file().
    AnimatorController::Parse("data/animation/bad.json", c.json);
    // Reached when Parse accepts the text. Without this line such a row would pass, because the
    // checks sit in the handler.
    FAIL() << "loaded";
  } catch (const DataError& error) {
    EXPECT_EQ(error.file(), "data/animation/bad.json");
    // The location must match in full, while the problem is searched for a fragment, so its
    // wording may grow around that part.
    EXPECT_EQ(error.path(), c.path) << error.what();
    EXPECT_NE(error.problem().find(c.problem), std::string::npos) << error.what();
  }
}

// The location depends on what is wrong. A bad value or a key that does not belong points at that
// key, such as conditions[0].is for a trigger. A fault of the whole object points at the object,
// such as conditions[0] when both "greater" and "less" are given. For two parameters sharing an
// id, the later one is blamed and the earlier one is named in the text.
INSTANTIATE_TEST_SUITE_P(
    Rows, ControllerErrors,
    ::testing::Values(
        BadFile{"UnknownParameterInCondition", WithTransition(R"({"to": "B", "conditions": [{"parameter": "Jump"}]})"),
                "$.states.Idle.transitions[0].conditions[0].parameter", "unknown parameter \"Jump\""},
        BadFile{"TransitionToMissingState", WithTransition(R"({"to": "Nowhere", "exitTime": 1})"),
                "$.states.Idle.transitions[0].to", "no state named \"Nowhere\" (states: Idle, B)"},
        BadFile{
            "AnyStateToMissingState",
            Controller(kParams, kClips, kIdle, R"(, "anyState": [{"to": "X", "conditions": [{"parameter": "Go"}]}])"),
            "$.anyState[0].to", "no state named \"X\""},
        BadFile{"EventWithoutOperation",
                Controller(kParams, R"("IdleClip": {"length": 1, "events": [{"time": 0.5}]})", kIdle),
                "$.clips.IdleClip.events[0].function", "missing required key"},
        BadFile{"EventWithEmptyOperation",
                Controller(kParams, R"("IdleClip": {"length": 1, "events": [{"time": 0.5, "function": ""}]})", kIdle),
                "$.clips.IdleClip.events[0].function", "expected the name of an operation, got an empty string"},
        BadFile{"EventPastClipEnd",
                Controller(kParams, R"("IdleClip": {"length": 1, "events": [{"time": 1.5, "function": "F"}]})", kIdle),
                "$.clips.IdleClip.events[0].time", "expected a number in [0, 1], got 1.5"},
        BadFile{"EventWithTwoArguments",
                Controller(
                    kParams,
                    R"("IdleClip": {"length": 1, "events": [{"time": 0, "function": "F", "int": 1, "string": "a"}]})",
                    kIdle),
                "$.clips.IdleClip.events[0]", "at most one argument"},
        BadFile{"NegativeClipLength", Controller(kParams, R"("IdleClip": {"length": -0.5})", kIdle),
                "$.clips.IdleClip.length", "greater than 0, got -0.5"},
        BadFile{"ZeroClipLength", Controller(kParams, R"("IdleClip": {"length": 0})", kIdle), "$.clips.IdleClip.length",
                "greater than 0, got 0"},
        BadFile{"UnknownParameterKind", Controller(R"("Run": {"kind": "string"})", kClips, kIdle),
                "$.parameters.Run.kind", "expected one of bool, int, float, trigger"},
        BadFile{"DefaultOfWrongKind", Controller(R"("Count": {"kind": "int", "default": 1.5})", kClips, kIdle),
                "$.parameters.Count.default", "expected an integer"},
        BadFile{"TriggerWithDefault", Controller(R"("Go": {"kind": "trigger", "default": true})", kClips, kIdle),
                "$.parameters.Go.default", "a trigger has no default"},
        BadFile{"ParametersSharingAnId",
                Controller(R"("PtAZo": {"kind": "bool"}, "PLcna": {"kind": "int"})", kClips, kIdle),
                "$.parameters.PLcna", "same id as \"PtAZo\""},
        BadFile{"StateWithMissingClip", Controller(kParams, kClips, R"("Idle": {"clip": "Walk"})"),
                "$.states.Idle.clip", "no clip named \"Walk\" (clips: IdleClip)"},
        BadFile{"MissingDefaultState", Controller(kParams, kClips, R"("Start": {"clip": "IdleClip"})"),
                "$.defaultState", "no state named \"Idle\""},
        BadFile{"NegativeSpeed", Controller(kParams, kClips, R"("Idle": {"clip": "IdleClip", "speed": -1})"),
                "$.states.Idle.speed", "expected a number in [0, "},
        BadFile{"SpeedParameterNotFloat",
                Controller(kParams, kClips, R"("Idle": {"clip": "IdleClip", "speedParameter": "Run"})"),
                "$.states.Idle.speedParameter", "parameter \"Run\" is of kind bool, expected float"},
        BadFile{"BoolComparedAsNumber",
                WithTransition(R"({"to": "B", "conditions": [{"parameter": "Run", "greater": 1}]})"),
                "$.states.Idle.transitions[0].conditions[0].greater", "does not apply to bool parameter \"Run\""},
        BadFile{"FloatComparedAsBool",
                WithTransition(R"({"to": "B", "conditions": [{"parameter": "Speed", "is": true}]})"),
                "$.states.Idle.transitions[0].conditions[0].is", "does not apply to float parameter \"Speed\""},
        BadFile{"BoolWithoutComparison", WithTransition(R"({"to": "B", "conditions": [{"parameter": "Run"}]})"),
                "$.states.Idle.transitions[0].conditions[0]", "needs \"is\""},
        BadFile{"TriggerWithComparison",
                WithTransition(R"({"to": "B", "conditions": [{"parameter": "Go", "is": true}]})"),
                "$.states.Idle.transitions[0].conditions[0].is", "takes no comparison"},
        BadFile{"TwoComparisons",
                WithTransition(R"({"to": "B", "conditions": [{"parameter": "Speed", "less": 1, "greater": 0}]})"),
                "$.states.Idle.transitions[0].conditions[0]", "not both \"greater\" and \"less\""},
        BadFile{"UnknownComparison",
                WithTransition(R"({"to": "B", "conditions": [{"parameter": "Speed", "above": 1}]})"),
                "$.states.Idle.transitions[0].conditions[0].above", "unknown key"},
        BadFile{"TransitionWithNothingToWaitFor", WithTransition(R"({"to": "B"})"), "$.states.Idle.transitions[0]",
                "needs conditions or an exit time"},
        BadFile{"AnyStateWithExitTime",
                Controller(kParams, kClips, kIdle,
                           R"(, "anyState": [{"to": "Idle", "exitTime": 1, "conditions": [{"parameter": "Go"}]}])"),
                "$.anyState[0].exitTime", "any-state transition has no exit time"},
        BadFile{"AnyStateWithoutConditions", Controller(kParams, kClips, kIdle, R"(, "anyState": [{"to": "Idle"}])"),
                "$.anyState[0]", "needs conditions"},
        BadFile{"OffsetOutOfRange", WithTransition(R"({"to": "B", "exitTime": 1, "offset": 2})"),
                "$.states.Idle.transitions[0].offset", "expected a number in [0, 1], got 2"},
        BadFile{"NoClips", Controller(kParams, "", kIdle), "$.clips", "expected"},
        BadFile{"MisspelledTopLevelKey", Controller(kParams, kClips, kIdle, R"(, "anystate": [])"), "$.anystate",
                "unknown key"}),
    CaseName());

// Pins the complete text for the fault of the TransitionToMissingState row: file, path and
// problem, joined by a colon and a space. The known states appear in file order, Idle before B,
// not in alphabetical order.
TEST(ControllerLoad, ErrorMessageIsOneLineNamingFileAndPath) {
  try {
    AnimatorController::Parse("data/animation/bad.json", WithTransition(R"({"to": "Nowhere", "exitTime": 1})"));
    FAIL() << "loaded";
  } catch (const DataError& error) {
    EXPECT_STREQ(
        error.what(),
        "data/animation/bad.json: $.states.Idle.transitions[0].to: no state named \"Nowhere\" (states: Idle, B)");
  }
}

TEST(ControllerLoad, MissingFileIsReportedAtTheDocument) {
  try {
    AnimatorController::Load(SHURIKEN_DATA_DIR "/animation/no_such_controller.json");
    FAIL() << "loaded";
  } catch (const DataError& error) {
    // With no document there is no member to blame, so the location is the root. The file name
    // still has to be in the message.
    EXPECT_EQ(error.path(), "$");
    EXPECT_NE(std::string(error.what()).find("no_such_controller.json"), std::string::npos);
  }
}

// Covers the cache from both sides: a second request returns the controller already held, and a
// file that failed to load leaves nothing behind that would block a later attempt.
TEST(ControllerLibrary, LoadsEachFileOnceAndKeepsNoFailure) {
  engine::testing::Harness h;
  auto& library = h.world().Get<AnimatorControllerLibrary>();
  const auto first = library.Load(SHURIKEN_DATA_DIR "/animation/test_controller.json");
  // Another spelling of the same path, going up one directory and back. Comparing the shared
  // pointers shows that the same object came back, not an equal copy.
  EXPECT_EQ(library.Load(SHURIKEN_DATA_DIR "/animation/../animation/test_controller.json"), first);
  EXPECT_EQ(library.count(), 1u);

  engine::testing::TempDir dir;
  const auto file = dir.Write("hero.json", WithTransition(R"({"to": "Nowhere", "exitTime": 1})"));
  EXPECT_THROW(library.Load(file), DataError);
  // The failed load adds no entry, so the count still stands for the test controller alone.
  EXPECT_EQ(library.count(), 1u);
  // Replaces the text under the same file name with a valid target. A remembered failure would
  // make the next Load throw again instead of reading this text.
  dir.Write("hero.json", WithTransition(R"({"to": "B", "exitTime": 1})"));
  // The two states are Idle and B, both supplied by WithTransition.
  EXPECT_EQ(library.Load(file)->states().size(), 2u);
  EXPECT_EQ(library.count(), 2u);
}

}  // namespace
}  // namespace engine::animation_test
