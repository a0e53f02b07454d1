// Buttons: when Click() and taps click, taps from pointer input, pressed and hover states.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "ui_fixture.h"

namespace engine::ui::test {
namespace {

// A button "Play" inside a panel; each row changes something and says whether Click() and a
// tap on the button still click.
struct ClickRule {
  // Becomes part of the test's name through CaseName, so no two rows may end up with the same
  // result.
  const char* name;
  // Runs once the button is in place and its centre has been measured, before the click and the
  // tap.
  std::function<void(UiTest&, Button& button, GameObject& panel)> setup;
  // Expected result of calling Click() from code.
  bool clickClicks;
  // Expected result of a tap through the pointer input, which must first hit the button.
  bool tapClicks;
};

// Click() and a tap disagree in just two rows, the one that lets raycasts through and the one with
// the covering image. There the button itself is ready, but the pointer does not reach it.
const ClickRule kClickRules[] = {
    {"ready", [](UiTest&, Button&, GameObject&) {}, true, true},
    {"object inactive", [](UiTest&, Button& b, GameObject&) { b.gameObject().SetActive(false); }, false, false},
    {"parent inactive", [](UiTest&, Button&, GameObject& panel) { panel.SetActive(false); }, false, false},
    {"component disabled", [](UiTest&, Button& b, GameObject&) { b.SetEnabled(false); }, false, false},
    {"not interactable", [](UiTest&, Button& b, GameObject&) { b.interactable = false; }, false, false},
    {"parent group not interactable",
     [](UiTest&, Button&, GameObject& panel) { panel.AddComponent<CanvasGroup>().interactable = false; }, false, false},
    {"own group not interactable",
     [](UiTest&, Button& b, GameObject&) { b.gameObject().AddComponent<CanvasGroup>().interactable = false; }, false,
     false},
    {"own group ignores a non-interactable parent group",
     [](UiTest&, Button& b, GameObject& panel) {
       panel.AddComponent<CanvasGroup>().interactable = false;
       // The button's own group cuts it off from the panel's group, so the parent's interactable =
       // false no longer counts.
       b.gameObject().AddComponent<CanvasGroup>().ignoreParentGroups = true;
     },
     true, true},
    {"parent group lets raycasts through",
     [](UiTest&, Button&, GameObject& panel) { panel.AddComponent<CanvasGroup>().blocksRaycasts = false; }, true,
     false},
    {"covered by an image",
     [](UiTest& t, Button&, GameObject&) {
       // Large enough to lie over the button's centre, so the tap lands on the image. Click() does
       // not ask what is on top.
       t.AddImage("Curtain", {0, 0}, {2000, 3000});
     },
     true, false},
    {"made interactable again",
     [](UiTest&, Button& b, GameObject&) {
       // Switched off and on again with no frame in between, which must leave nothing behind.
       b.interactable = false;
       b.interactable = true;
     },
     true, true},
};

// Joins the UI fixture with the parameter interface, so that a test body can use both the helpers
// and GetParam().
struct ClickRules : UiTest, ::testing::WithParamInterface<ClickRule> {};

TEST_P(ClickRules, DecideWhetherClickAndTapsClick) {
  RectTransform& panel = CreateElement(canvas.gameObject(), "Panel");
  panel.Stretch();
  int clicks = 0;
  Button& button = AddButton(panel.gameObject(), "Play", {0, 0}, clicks);
  // Taken before the row's setup changes anything, so the tap goes to the same point whatever the
  // setup hides or covers.
  const glm::vec2 centre = CenterOf(button);
  GetParam().setup(*this, button, panel.gameObject());

  button.Click();
  EXPECT_EQ(clicks, GetParam().clickClicks ? 1 : 0) << "Click()";
  // Starts the count again so that the tap is judged apart from the direct call.
  clicks = 0;
  Tap(centre);
  EXPECT_EQ(clicks, GetParam().tapClicks ? 1 : 0) << "tap";
}

// Google Test accepts only letters, digits and underscores in these names, so the rows' free text
// with its spaces cannot be used directly.
INSTANTIATE_TEST_SUITE_P(Rules, ClickRules, ::testing::ValuesIn(kClickRules),
                         [](const auto& param) { return CaseName(param.param.name); });

// Pointer paths over two buttons side by side, A (left) and B (right).
enum class Step { DownA, DownB, DownOff, MoveA, MoveB, MoveOff, UpA, UpB, UpOff };
struct Path {
  const char* name;
  // Played in order by one pointer, one frame for each step.
  std::vector<Step> steps;
  // Total clicks on each button once the whole path has run.
  int clicksA, clicksB;
};

// A press belongs to the button it began on. Moving off and back keeps it, while releasing
// elsewhere ends it without a click. In the last row the same pointer goes down on A and then on
// B; the second press replaces the first, so only B clicks.
const Path kPaths[] = {
    {"tap", {Step::DownA, Step::UpA}, 1, 0},
    {"drag off and release", {Step::DownA, Step::MoveOff, Step::UpOff}, 0, 0},
    {"drag off and back", {Step::DownA, Step::MoveOff, Step::MoveA, Step::UpA}, 1, 0},
    {"press off, release on", {Step::DownOff, Step::MoveA, Step::UpA}, 0, 0},
    {"press one, release on the other", {Step::DownA, Step::MoveB, Step::UpB}, 0, 0},
    {"release without press", {Step::UpA}, 0, 0},
    {"hover then tap", {Step::MoveB, Step::MoveA, Step::DownA, Step::UpA}, 1, 0},
    {"second press without release", {Step::DownA, Step::DownB, Step::UpB}, 0, 1},
};

struct Paths : UiTest, ::testing::WithParamInterface<Path> {};

TEST_P(Paths, ClickOnlyWhenReleasedOverThePressedButton) {
  int a = 0, b = 0;
  const glm::vec2 atA = CenterOf(AddButton("A", {-200, 0}, a));
  const glm::vec2 atB = CenterOf(AddButton("B", {200, 0}, b));
  // A screen point near the corner, away from both buttons.
  const glm::vec2 off(30, 30);
  // Each case uses pointer id 1, so the path is one finger's history and a second down is a
  // repeated press, not another touch.
  for (Step step : GetParam().steps) {
    switch (step) {
      case Step::DownA:
        events.PointerDown(1, atA);
        break;
      case Step::DownB:
        events.PointerDown(1, atB);
        break;
      case Step::DownOff:
        events.PointerDown(1, off);
        break;
      case Step::MoveA:
        events.PointerMove(1, atA);
        break;
      case Step::MoveB:
        events.PointerMove(1, atB);
        break;
      case Step::MoveOff:
        events.PointerMove(1, off);
        break;
      case Step::UpA:
        events.PointerUp(1, atA);
        break;
      case Step::UpB:
        events.PointerUp(1, atB);
        break;
      case Step::UpOff:
        events.PointerUp(1, off);
        break;
    }
    // A frame after each step makes the system handle it on its own, instead of the whole path as
    // one queued batch.
    h.StepFrames(1);
  }
  EXPECT_EQ(a, GetParam().clicksA);
  EXPECT_EQ(b, GetParam().clicksB);
  EXPECT_EQ(events.pointerCount(), 0u) << "every path ends with the pointer released";
}

INSTANTIATE_TEST_SUITE_P(Pointer, Paths, ::testing::ValuesIn(kPaths),
                         [](const auto& param) { return CaseName(param.param.name); });

// Records, in its Update, the clicks seen so far.
class ClickProbe final : public Component {
 public:
  // Points at the test's counter without owning it, and must be set before the first Update, which
  // reads through it unchecked.
  const int* clicks = nullptr;
  // -1 tells an Update that never ran from one that ran and saw no clicks.
  int seenInUpdate = -1;
  // Overwritten each frame, so it holds what the latest Update saw.
  void Update() override { seenInUpdate = *clicks; }
};

TEST_F(UiTest, PointerInputIsHandledInTheFrameBeforeUpdate) {
  int clicks = 0;
  Button& button = AddButton("Play", {0, 0}, clicks);
  ClickProbe& probe = world.CreateObject("Probe").AddComponent<ClickProbe>();
  probe.clicks = &clicks;
  h.StepFrames(1);  // the probe starts

  // Down and up are queued with no frame between them. One frame must take both, in order, and
  // produce a full click.
  events.PointerDown(0, CenterOf(button));
  events.PointerUp(0, CenterOf(button));
  EXPECT_EQ(clicks, 0) << "queued until the frame's input phase";
  h.StepFrames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(probe.seenInUpdate, 1) << "Update of the same frame sees the click";
}

TEST_F(UiTest, PressedAndHoverStatesFollowThePointer) {
  int clicks = 0;
  Button& button = AddButton("Play", {0, 0}, clicks);
  const glm::vec2 on = CenterOf(button);
  const glm::vec2 off(10, 10);
  // Input takes effect only when a frame runs, so this queues it, steps once and returns the state
  // that results.
  auto after = [&](auto input) {
    input();
    h.StepFrames(1);
    return button.state();
  };
  EXPECT_EQ(button.state(), SelectionState::Normal);
  EXPECT_EQ(after([&] { events.PointerMove(0, on); }), SelectionState::Highlighted) << "a mouse hovering";
  EXPECT_EQ(after([&] { events.PointerDown(0, on); }), SelectionState::Pressed);
  EXPECT_TRUE(button.isPressed());
  EXPECT_EQ(after([&] { events.PointerMove(0, off); }), SelectionState::Normal) << "held, but off the button";
  EXPECT_FALSE(button.isPressed());
  EXPECT_EQ(after([&] { events.PointerMove(0, on); }), SelectionState::Pressed) << "back on";
  // The pointer is still over the button, yet after the release the state is Normal, not
  // Highlighted.
  EXPECT_EQ(after([&] { events.PointerUp(0, on); }), SelectionState::Normal);
  EXPECT_EQ(clicks, 1);
  // No frame is stepped after this: the state must show the change at once.
  button.interactable = false;
  EXPECT_EQ(button.state(), SelectionState::Disabled);
}

TEST_F(UiTest, SeveralTouchesPressSeveralButtons) {
  int a = 0, b = 0;
  Button& left = AddButton("Left", {-200, 0}, a);
  Button& right = AddButton("Right", {200, 0}, b);
  // Different pointer ids stand for different fingers. Each keeps its own press, so lifting 10
  // clicks Left and leaves Right held by 11.
  events.PointerDown(10, CenterOf(left));
  events.PointerDown(11, CenterOf(right));
  h.StepFrames(1);
  EXPECT_TRUE(left.isPressed());
  EXPECT_TRUE(right.isPressed());
  events.PointerUp(10, CenterOf(left));
  h.StepFrames(1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_TRUE(right.isPressed()) << "the other finger still holds its button";
  events.PointerUp(11, CenterOf(right));
  h.StepFrames(1);
  EXPECT_EQ(b, 1);
}

TEST_F(UiTest, AButtonHiddenWhilePressedIsNotClickedOnRelease) {
  int clicks = 0;
  Button& button = AddButton("Shoot", {0, 0}, clicks);
  const glm::vec2 at = CenterOf(button);
  events.PointerDown(0, at);
  h.StepFrames(1);
  // Hidden between press and release, so the release finds nothing to click.
  button.gameObject().SetActive(false);
  events.PointerUp(0, at);
  h.StepFrames(1);
  // Shown again before the checks: the press must have been forgotten for good, not merely masked
  // while the button was inactive.
  button.gameObject().SetActive(true);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.isPressed());
}

TEST_F(UiTest, AFailingClickListenerIsCountedAndLaterInputStillRuns) {
  int clicks = 0;
  Button& failing = AddButton("Failing", {-200, 0}, clicks);
  failing.onClick.Add(this, [] { throw std::runtime_error("listener failed"); });
  int others = 0;
  Button& fine = AddButton("Fine", {200, 0}, others);
  // All four inputs wait in the same queue, the failing button's first. Its exception must be
  // counted in the world's errors without dropping the inputs behind it, so the second button
  // still clicks within this one frame.
  events.PointerDown(0, CenterOf(failing));
  events.PointerUp(0, CenterOf(failing));
  events.PointerDown(0, CenterOf(fine));
  events.PointerUp(0, CenterOf(fine));
  h.StepFrames(1);
  EXPECT_EQ(world.errors().count(), 1u);
  EXPECT_EQ(others, 1);
}

TEST_F(UiTest, InputQueuedByAClickHandlerWaitsForTheNextFrame) {
  int first = 0, second = 0;
  Button& a = AddButton("A", {-200, 0}, first);
  Button& b = AddButton("B", {200, 0}, second);
  a.onClick.Add(this, [&] {
    // Queued while the frame's input is being handled. It has to wait for the next frame, or a
    // handler that keeps queuing input could hold one frame in its input phase without end.
    events.PointerDown(5, CenterOf(b));
    events.PointerUp(5, CenterOf(b));
  });
  Tap(CenterOf(a));
  EXPECT_EQ(first, 1);
  // The frame run by the tap has handled the first click only; the input for the second button is
  // still waiting.
  EXPECT_EQ(second, 0);
  h.StepFrames(1);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace engine::ui::test
