// The canvas scaler maps any window onto the 1248 × 2688 reference layout.
#include <gtest/gtest.h>

#include <limits>

#include "ui_fixture.h"

namespace engine::ui::test {
namespace {

// Checks how a canvas turns a window size and a scaler into a scale factor, a canvas size and
// screen rectangles. A table row holds a window, a scaler and the worked results for a button
// pinned to the bottom right corner; the parameterized test sets the window and scaler, builds the
// button and reads the results back. The other tests cover point conversion, refused scalers that
// must leave the current one in place, and the order of several canvases.
struct ScalerCase {
  const char* name;
  int width, height;
  CanvasScaler scaler;
  float scaleFactor;
  glm::vec2 canvasSize;
  Rect corner;  // a 200 × 100 button pinned 40 from the right and 60 from the bottom
};

// 0 follows the width ratio and 1 the height ratio. In between the blend is geometric: for 1920 ×
// 1080, 0.5 gives sqrt(1.5385 × 0.4018) = 0.7862, not the average 0.97.
CanvasScaler Match(float match) {
  CanvasScaler s;
  s.matchWidthOrHeight = match;
  return s;
}

// Expand takes the smaller ratio (1080 / 2688 = 0.402), so the canvas covers at least the
// reference on both axes; Shrink takes the larger (1920 / 1248 = 1.538), so it exceeds the
// reference on neither.
CanvasScaler Mode(ScreenMatchMode mode) {
  CanvasScaler s;
  s.screenMatchMode = mode;
  return s;
}

// The window has no say in this factor: 1920 × 1080 at factor 2 is a 960 × 540 canvas.
CanvasScaler Constant(float factor) {
  CanvasScaler s;
  s.uiScaleMode = ScaleMode::ConstantPixelSize;
  s.scaleFactor = factor;
  return s;
}

const ScalerCase kScalerCases[] = {
    {"reference", 1248, 2688, Match(0), 1.0f, {1248, 2688}, {{1008, 2528}, {1208, 2628}}},
    {"reference matching height", 1248, 2688, Match(1), 1.0f, {1248, 2688}, {{1008, 2528}, {1208, 2628}}},
    {"half size", 624, 1344, Match(0), 0.5f, {1248, 2688}, {{504, 1264}, {604, 1314}}},
    {"half size matching both", 624, 1344, Match(0.5f), 0.5f, {1248, 2688}, {{504, 1264}, {604, 1314}}},
    {"landscape matching width",
     1920,
     1080,
     Match(0),
     1.5384615f,
     {1248, 702},
     {{1550.769f, 833.846f}, {1858.462f, 987.692f}}},
    {"landscape matching height",
     1920,
     1080,
     Match(1),
     0.4017857f,
     {4778.667f, 2688},
     {{1823.571f, 1015.714f}, {1903.929f, 1055.893f}}},
    {"landscape halfway",
     1920,
     1080,
     Match(0.5f),
     0.7862137f,
     {2442.084f, 1373.672f},
     {{1731.31f, 954.21f}, {1888.55f, 1032.83f}}},
    {"landscape expand",
     1920,
     1080,
     Mode(ScreenMatchMode::Expand),
     0.4017857f,
     {4778.667f, 2688},
     {{1823.571f, 1015.714f}, {1903.929f, 1055.893f}}},
    {"landscape shrink",
     1920,
     1080,
     Mode(ScreenMatchMode::Shrink),
     1.5384615f,
     {1248, 702},
     {{1550.769f, 833.846f}, {1858.462f, 987.692f}}},
    {"wide portrait", 2496, 2688, Match(0), 2.0f, {1248, 1344}, {{2016, 2368}, {2416, 2568}}},
    {"constant pixel size", 1920, 1080, Constant(2), 2.0f, {960, 540}, {{1440, 760}, {1840, 960}}},
};

struct CanvasScaling : UiTest, ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScaling, MapsTheReferenceLayoutOntoTheWindow) {
  const ScalerCase& c = GetParam();
  screen.SetSize(c.width, c.height);
  canvas.SetScaler(c.scaler);
  RectTransform& button = CreateElement(canvas.gameObject(), "Corner");
  // With anchors and pivot at the same corner, the position is the gap to that corner. At 1.538
  // pixels per unit the right edge lands at 1920 - 40 × 1.538 = 1858.46.
  button.anchorMin = button.anchorMax = button.pivot = glm::vec2(1.0f, 0.0f);
  button.anchoredPosition = glm::vec2(-40.0f, 60.0f);
  button.sizeDelta = glm::vec2(200.0f, 100.0f);

  EXPECT_NEAR(canvas.scaleFactor(), c.scaleFactor, 1e-5f);
  EXPECT_NEAR(canvas.size().x, c.canvasSize.x, 0.01f);
  EXPECT_NEAR(canvas.size().y, c.canvasSize.y, 0.01f);
  ExpectRectNear(canvas.rectTransform()->screenRect(), Rect{{0, 0}, {float(c.width), float(c.height)}});
  ExpectRectNear(button.screenRect(), c.corner, 0.01f);
}

// gtest accepts only letters, digits and underscores in these names and needs them unique, so two
// rows must not come out of CaseName alike.
INSTANTIATE_TEST_SUITE_P(Windows, CanvasScaling, ::testing::ValuesIn(kScalerCases),
                         [](const auto& param) { return CaseName(param.param.name); });

TEST_F(UiTest, ScreenPointsAndCanvasPointsConvertBothWays) {
  screen.SetSize(624, 1344);
  // Canvas y grows upwards from the bottom; screen y grows downwards from the top.
  EXPECT_EQ(canvas.CanvasToScreen({0, 0}), glm::vec2(0, 1344));
  EXPECT_EQ(canvas.CanvasToScreen({1248, 2688}), glm::vec2(624, 0));
  // The flip comes before the division by the scale 0.5: y = (1344 - 336) / 0.5 = 2016.
  EXPECT_EQ(canvas.ScreenToCanvas({312, 336}), glm::vec2(624, 2016));
}

TEST_F(UiTest, RejectsAScalerThatCannotMapTheScreen) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Bad {
    const char* field;
    CanvasScaler scaler;
  };
  CanvasScaler zeroWidth, negativeHeight, nanFactor, zeroFactor, matchAbove, matchNaN;
  // Each scaler breaks one field, so the reported argument must name it. The two bad scale factors
  // are refused even though the default mode works from the reference resolution instead.
  zeroWidth.referenceResolution.x = 0;
  negativeHeight.referenceResolution.y = -2688;
  nanFactor.scaleFactor = kNaN;
  zeroFactor.scaleFactor = 0;
  matchAbove.matchWidthOrHeight = 1.5f;
  matchNaN.matchWidthOrHeight = kNaN;
  const Bad cases[] = {{"referenceResolution.x", zeroWidth}, {"referenceResolution.y", negativeHeight},
                       {"scaleFactor", nanFactor},           {"scaleFactor", zeroFactor},
                       {"matchWidthOrHeight", matchAbove},   {"matchWidthOrHeight", matchNaN}};
  canvas.SetScaler(Match(1));
  for (const Bad& bad : cases) {
    SCOPED_TRACE(bad.field);
    try {
      canvas.SetScaler(bad.scaler);
      ADD_FAILURE() << "accepted";
    } catch (const ArgumentOutOfRange& error) {
      EXPECT_EQ(error.argument(), bad.field);
    }
    EXPECT_EQ(canvas.scaler(), Match(1)) << "a rejected scaler leaves the old one";
  }
}

TEST_F(UiTest, CanvasesDrawAndHitInSortingOrderThenEnableOrder) {
  Canvas& overlay = CreateCanvas(world, "Overlay", 5);
  Canvas& under = CreateCanvas(world, "Under", -1);
  Canvas& sameAsFirst = CreateCanvas(world, "SameAsFirst", 0);
  // Lowest order first. The fixture's canvas and SameAsFirst tie, and the one enabled earlier
  // comes first.
  const std::vector<Canvas*> expected = {&under, &canvas, &sameAsFirst, &overlay};
  EXPECT_EQ(events.canvases(), expected);

  // The order is a plain field, so the next call to canvases() has to pick up the change by
  // itself.
  overlay.sortingOrder = -5;
  const std::vector<Canvas*> reordered = {&overlay, &under, &canvas, &sameAsFirst};
  EXPECT_EQ(events.canvases(), reordered);

  sameAsFirst.gameObject().SetActive(false);
  const std::vector<Canvas*> withoutInactive = {&overlay, &under, &canvas};
  EXPECT_EQ(events.canvases(), withoutInactive);
}

}  // namespace
}  // namespace engine::ui::test
