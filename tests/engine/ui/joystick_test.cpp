// The on-screen joystick: axes from a drag, dead zone, clamping, release, several pointers.
#include <gtest/gtest.h>

#include "engine/ui/joystick.h"
#include "ui_fixture.h"

namespace engine::ui::test {
namespace {

// Drives a joystick through the same queued pointer events a finger would cause and reads its axes
// after the frame that handles them. The fixture builds the stick from an area with an image, the
// joystick itself and a child knob as its handle. Down, Move and Up take a pointer id, so the
// tests can play several fingers at once. The tests cover the table of drags, the handle, pointer
// ownership, deactivation and other window sizes.
struct JoystickTest : UiTest {
  // 200 × 200 canvas units at the canvas centre: screen (524..724, 1244..1444) at the reference size.
  RectTransform& area = CreateElement(canvas.gameObject(), "Joystick", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  Image& background = area.gameObject().AddComponent<Image>();
  Joystick& joystick = area.gameObject().AddComponent<Joystick>();
  RectTransform& knob = CreateElement(area.gameObject(), "Handle");
  const glm::vec2 centre{624, 1344};

  JoystickTest() {
    knob.gameObject().AddComponent<Image>();
    joystick.handle = knob;
  }
  // Each queues one pointer input and runs the frame that handles it.
  void Down(glm::vec2 point, int id = 0) {
    events.PointerDown(id, point);
    h.StepFrames(1);
  }
  void Move(glm::vec2 point, int id = 0) {
    events.PointerMove(id, point);
    h.StepFrames(1);
  }
  void Up(glm::vec2 point, int id = 0) {
    events.PointerUp(id, point);
    h.StepFrames(1);
  }
};

void ExpectAxes(const Joystick& joystick, glm::vec2 expected) {
  EXPECT_NEAR(joystick.Horizontal(), expected.x, 1e-4f);
  EXPECT_NEAR(joystick.Vertical(), expected.y, 1e-4f);
  // Exact on purpose: Direction() must be the very same two values, not a second calculation.
  EXPECT_EQ(joystick.Direction(), glm::vec2(joystick.Horizontal(), joystick.Vertical()));
}

struct Drag {
  const char* name;
  glm::vec2 offset;  // screen pixels from the centre (y down)
  float deadZone;
  AxisOptions axes;
  glm::vec2 expected;
};

// The radius is 100 pixels here, so (-30, 40) gives (-0.3, -0.4) with y flipped. Offsets longer
// than the radius are cut to length 1. Outside the dead zone values are not rescaled: (30, -40)
// stays (0.3, 0.4). The last row shows that the axis choice comes before the dead zone: (90, -10)
// becomes (0, 0.1), which is below 0.2, although the whole offset is well outside.
const Drag kDrags[] = {
    {"right half way", {50, 0}, 0, AxisOptions::Both, {0.5f, 0}},
    {"up half way", {0, -50}, 0, AxisOptions::Both, {0, 0.5f}},
    {"down left", {-30, 40}, 0, AxisOptions::Both, {-0.3f, -0.4f}},
    {"inside the dead zone", {10, 10}, 0.2f, AxisOptions::Both, {0, 0}},
    {"just outside the dead zone", {30, -40}, 0.2f, AxisOptions::Both, {0.3f, 0.4f}},
    {"beyond the edge", {300, 0}, 0, AxisOptions::Both, {1, 0}},
    {"beyond the corner", {300, -300}, 0, AxisOptions::Both, {0.70710677f, 0.70710677f}},
    {"horizontal only", {50, -50}, 0, AxisOptions::Horizontal, {0.5f, 0}},
    {"vertical only", {50, -50}, 0, AxisOptions::Vertical, {0, 0.5f}},
    {"vertical only, sideways in the dead zone", {90, -10}, 0.2f, AxisOptions::Vertical, {0, 0}},
};

struct Drags : JoystickTest, ::testing::WithParamInterface<Drag> {};

TEST_P(Drags, GiveAxesFromTheOffsetToTheCentre) {
  joystick.deadZone = GetParam().deadZone;
  joystick.axisOptions = GetParam().axes;
  Down(centre);
  ExpectAxes(joystick, {0, 0});
  Move(centre + GetParam().offset);
  ExpectAxes(joystick, GetParam().expected);
  // Holds for the dead zone rows too: zero axes do not mean that the stick is free.
  EXPECT_TRUE(joystick.held());
}

INSTANTIATE_TEST_SUITE_P(Offsets, Drags, ::testing::ValuesIn(kDrags),
                         [](const auto& param) { return CaseName(param.param.name); });

TEST_F(JoystickTest, TheHandleFollowsAndEverythingReturnsOnRelease) {
  joystick.handleRange = 0.5f;
  // The press lands on the rim, 100 pixels out, so the axes are full at once without a move.
  Down(centre + glm::vec2(100, 0));
  ExpectAxes(joystick, {1, 0});
  EXPECT_EQ(knob.anchoredPosition, glm::vec2(50, 0)) << "half the radius with handleRange 0.5";
  Up(centre + glm::vec2(400, 0));  // released anywhere
  ExpectAxes(joystick, {0, 0});
  EXPECT_EQ(knob.anchoredPosition, glm::vec2(0, 0));
  EXPECT_FALSE(joystick.held());
}

TEST_F(JoystickTest, OnePointerHoldsTheStickAtATime) {
  int clicks = 0;
  Button& shoot = AddButton("Shoot", {400, 0}, clicks);
  // Pointer 1 now owns the stick at (-0.5, 0). Until it lets go, presses, moves and releases of
  // other pointers must leave that value alone.
  Down(centre + glm::vec2(-50, 0), 1);
  Down(centre + glm::vec2(0, -50), 2);  // a second finger on the stick
  Move(centre + glm::vec2(0, -80), 2);
  ExpectAxes(joystick, {-0.5f, 0});
  Down(CenterOf(shoot), 3);  // steering and shooting at once
  Up(CenterOf(shoot), 3);
  EXPECT_EQ(clicks, 1);
  ExpectAxes(joystick, {-0.5f, 0});
  Up(centre, 2);
  SCOPED_TRACE("the refused finger's release changes nothing");
  ExpectAxes(joystick, {-0.5f, 0});
  Up(centre, 1);
  Down(centre + glm::vec2(0, 25), 2);
  SCOPED_TRACE("free again after the release");
  ExpectAxes(joystick, {0, -0.25f});
}

TEST_F(JoystickTest, DeactivatingTheStickReleasesIt) {
  Down(centre + glm::vec2(60, 0));
  area.gameObject().SetActive(false);
  ExpectAxes(joystick, {0, 0});
  // Pointer 0 was never released. Its move while the stick is inactive must not bring the old drag
  // back once the stick is active again.
  Move(centre + glm::vec2(80, 0));
  area.gameObject().SetActive(true);
  ExpectAxes(joystick, {0, 0});
  EXPECT_FALSE(joystick.held());
  joystick.SetEnabled(false);
  // A fresh id, because pointer 0 still counts as down from the first press.
  Down(centre + glm::vec2(60, 0), 4);
  SCOPED_TRACE("a disabled stick takes no pointer");
  ExpectAxes(joystick, {0, 0});
  EXPECT_FALSE(joystick.held());
}

TEST_F(JoystickTest, ScreenPointForGivesTheDirectionOnAnyWindow) {
  // Moves the stick away from the canvas centre, so the fixture's centre no longer fits and the
  // points must come from ScreenPointFor.
  area.anchorMin = area.anchorMax = glm::vec2(0.2f, 0.15f);
  joystick.deadZone = 0.1f;
  const glm::ivec2 windows[] = {{1248, 2688}, {624, 1344}, {1920, 1080}};
  for (glm::ivec2 window : windows) {
    SCOPED_TRACE(window.x);
    screen.SetSize(window.x, window.y);
    // Its length is about 0.67, above the dead zone of 0.1 and below 1, so it should come back
    // unchanged.
    const glm::vec2 wanted(0.6f, -0.3f);
    Down(joystick.ScreenPointFor({0, 0}), 7);
    Move(joystick.ScreenPointFor(wanted), 7);
    ExpectAxes(joystick, wanted);
    // Frees the stick, so that the next window begins with a new press.
    Up(joystick.ScreenPointFor(wanted), 7);
  }
}

}  // namespace
}  // namespace engine::ui::test
