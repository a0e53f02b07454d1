// Image fill, group opacity, their tweens, and the draw list a renderer reads.
#include <gtest/gtest.h>

#include <limits>

#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "ui_fixture.h"

namespace engine::ui::test {
namespace {

// Checks the values that decide how a widget is drawn: fill amount, group opacity, the visible
// part of a filled image and the collected draw list. Tables cover clamping and the straight fill
// methods, while radial fills are checked as a start angle and a signed sweep. The tween tests
// step the fixture's frames at 0.1 s and show that tweens write through the same clamped values
// and end with their widget.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Clamp {
  float given, stored;
};
// NaN compares false with both bounds, so a plain clamp can let it through; here it has to be
// stored as 0.
const Clamp kClamps[] = {{0.25f, 0.25f}, {0, 0}, {1, 1}, {-0.5f, 0}, {1.5f, 1}, {kInf, 1}, {-kInf, 0}, {kNaN, 0}};

TEST_F(UiTest, FillAmountAndGroupAlphaStayWithinZeroAndOne) {
  Image& image = AddImage("Timer", {0, 0});
  CanvasGroup& group = image.gameObject().AddComponent<CanvasGroup>();
  for (const Clamp& c : kClamps) {
    SCOPED_TRACE(c.given);
    // 0.75 is no row's expected result, so a setter that ignored a bad value instead of clamping
    // it would be noticed.
    image.SetFillAmount(0.75f);
    image.SetFillAmount(c.given);
    EXPECT_EQ(image.fillAmount(), c.stored);
    group.SetAlpha(0.75f);
    group.SetAlpha(c.given);
    EXPECT_EQ(group.alpha(), c.stored);
  }
}

struct Fill {
  const char* name;
  FillMethod method;
  int origin;
  Rect expected;  // of a 200 × 100 image at screen 524..724, 1294..1394, filled to 0.25
};
// A quarter of 200 is 50, so filling from the left keeps 524 to 574; a quarter of 100 is 25, so
// filling from the bottom keeps 1369 to 1394. Radial fills do not trim the rectangle, as their
// shape comes from radialFill().
const Fill kFills[] = {
    {"from the left", FillMethod::Horizontal, 0, {{524, 1294}, {574, 1394}}},
    {"from the right", FillMethod::Horizontal, 1, {{674, 1294}, {724, 1394}}},
    {"from the bottom", FillMethod::Vertical, 0, {{524, 1369}, {724, 1394}}},
    {"from the top", FillMethod::Vertical, 1, {{524, 1294}, {724, 1319}}},
    {"unknown origin counts as the first", FillMethod::Vertical, 7, {{524, 1369}, {724, 1394}}},
    {"radial keeps the whole rectangle", FillMethod::Radial360, 2, {{524, 1294}, {724, 1394}}},
};

struct Fills : UiTest, ::testing::WithParamInterface<Fill> {};

TEST_P(Fills, ShowThePartOfTheRectangleTheMethodSays) {
  Image& image = AddImage("Bar", {0, 0}, {200, 100});
  image.type = ImageType::Filled;
  image.fillMethod = GetParam().method;
  image.fillOrigin = GetParam().origin;
  image.SetFillAmount(0.25f);
  ExpectRectNear(image.FilledRect(), GetParam().expected);
  // The fill amount is still 0.25, but it counts only for the Filled type.
  image.type = ImageType::Simple;
  ExpectRectNear(image.FilledRect(), {{524, 1294}, {724, 1394}});
}

INSTANTIATE_TEST_SUITE_P(Methods, Fills, ::testing::ValuesIn(kFills),
                         [](const auto& param) { return CaseName(param.param.name); });

TEST_F(UiTest, RadialFillsStartAtTheirOriginAndTurnTheChosenWay) {
  Image& image = AddImage("Power", {0, 0});
  image.type = ImageType::Filled;
  image.SetFillAmount(0.5f);
  struct Case {
    int origin;
    bool clockwise;
    RadialFill expected;
  };
  // Each origin step turns the start back by 90 degrees: 180, 90, 0, then 270. The sweep is 0.5 ×
  // 360 = 180, negative when counterclockwise. Origin -1 is out of range and starts at 180 like
  // origin 0.
  const Case cases[] = {{0, true, {180, 180}},
                        {1, true, {90, 180}},
                        {2, false, {0, -180}},
                        {3, true, {270, 180}},
                        {-1, false, {180, -180}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.origin);
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    EXPECT_EQ(image.radialFill().startDegrees, c.expected.startDegrees);
    EXPECT_EQ(image.radialFill().sweepDegrees, c.expected.sweepDegrees);
  }
}

struct WidgetTweens : UiTest {
  WidgetTweens() { h.SetFrameDelta(0.1f); }
};

TEST_F(WidgetTweens, FillAndFadeTweensDriveTheClampedValues) {
  Image& image = AddImage("Power", {0, 0});
  image.SetFillAmount(0.0f);
  CanvasGroup& group = image.gameObject().AddComponent<CanvasGroup>();
  DoFillAmount(image, 0.5f, 1.0f).SetEase(tween::Ease::Linear);
  DoFade(group, 0.0f, 0.5f).SetEase(tween::Ease::Linear);
  h.StepFrames(3);
  // After 0.3 s the fill has done 0.3 of the way to 0.5, which is 0.15; the fade takes half as
  // long, so it has done 0.6 of the way from 1 to 0.
  EXPECT_NEAR(image.fillAmount(), 0.15f, 1e-5f);
  EXPECT_NEAR(group.alpha(), 0.4f, 1e-5f);
  h.StepFrames(7);
  // Compared exactly, because a finished tween has to leave its end value and not a rounded
  // neighbour.
  EXPECT_EQ(image.fillAmount(), 0.5f);
  EXPECT_EQ(group.alpha(), 0.0f);

  // An end value beyond the range is clamped as it is written.
  DoFillAmount(image, 3.0f, 1.0f).SetEase(tween::Ease::Linear);
  h.StepFrames(1);
  // The tween runs from 0.5 to 3.0, so a frame adds 0.25: 0.75, then 1.0, after which the setter
  // holds it at 1 while the tween goes on.
  EXPECT_NEAR(image.fillAmount(), 0.75f, 1e-5f);
  h.StepFrames(1);
  EXPECT_EQ(image.fillAmount(), 1.0f);
  h.StepFrames(8);
  EXPECT_EQ(image.fillAmount(), 1.0f);
}

TEST_F(WidgetTweens, TweensAreTargetedAtTheWidget) {
  Image& image = AddImage("Power", {0, 0});
  image.SetFillAmount(0.0f);
  tween::TweenManager& tweens = world.Get<tween::TweenManager>();
  DoFillAmount(image, 1.0f, 1.0f);
  EXPECT_TRUE(tweens.IsTweening(image));
  // Complete jumps to the end value at once and returns how many tweens it finished.
  EXPECT_EQ(tweens.Complete(image), 1);
  EXPECT_EQ(image.fillAmount(), 1.0f);

  CanvasGroup& group = image.gameObject().AddComponent<CanvasGroup>();
  DoFade(group, 0.0f, 1.0f);
  // Two of ten frames, so the group is destroyed while its tween is still running.
  h.StepFrames(2);
  world.Destroy(group);
  h.StepFrames(3);  // the tween dies with its group, without writing to it
  EXPECT_EQ(tweens.activeCount(), 0u);
  EXPECT_EQ(world.errors().count(), 0u);
}

TEST_F(UiTest, TheDrawListIsInHierarchyOrderWithCombinedOpacity) {
  Canvas& overlay = CreateCanvas(world, "Overlay", 1);
  // Created first but on the canvas with the higher order, so it must come last in the list.
  Image& popup = AddImage(overlay.gameObject(), "Popup", {0, 0});
  Image& background = AddImage("Background", {0, 0}, {1248, 2688});
  background.color.a = 0.8f;
  Image& panel = AddImage("Panel", {0, 0});
  panel.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
  Image& icon = AddImage(panel.gameObject(), "Icon", {0, 0}, {50, 50});
  icon.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
  RectTransform& labelRect = CreateElement(panel.gameObject(), "Label");
  Text& label = labelRect.gameObject().AddComponent<Text>();
  label.color.a = 0.5f;
  AddImage("Hidden", {0, 0}).gameObject().SetActive(false);
  AddImage("Disabled", {0, 0}).SetEnabled(false);

  std::vector<DrawItem> list;
  events.CollectDrawList(list);
  // The loop below indexes two arrays of five by the list's size, so a wrong count has to stop the
  // test here.
  ASSERT_EQ(list.size(), 5u);
  const Graphic* order[] = {&background, &panel, &icon, &label, &popup};
  // Group opacities multiply down the hierarchy and then with the graphic's own colour: the icon
  // gets 0.5 × 0.5 from two groups, the label 0.5 from the panel's group times its own 0.5.
  const float alpha[] = {0.8f, 0.5f, 0.25f, 0.25f, 1.0f};
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list[i].graphic, order[i]);
    EXPECT_FLOAT_EQ(list[i].alpha, alpha[i]);
  }
  ExpectRectNear(list[2].rect, {{599, 1319}, {649, 1369}});
}

}  // namespace
}  // namespace engine::ui::test
