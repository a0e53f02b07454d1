// Anchors, pivots, offsets, nesting and scale; cached rectangles follow every change they
// depend on.
#include <gtest/gtest.h>

#include <functional>

#include "ui_fixture.h"

namespace engine::ui::test {
namespace {

// At the reference resolution one canvas unit is one pixel; screen y is canvas y flipped.
// The parent panel is 400 × 200 at the canvas centre: screen x 424..824, y 1244..1444.
struct Layout {
  const char* name;
  // The position places the pivot relative to the anchors. The size is added to the span between
  // the anchors, so it is the full size when they coincide and a margin when they are apart.
  glm::vec2 anchorMin, anchorMax, pivot, position, size;
  Rect expected;
};

// Stretched with margins: the anchors span the panel's 400 × 200, and (-40, -20) leaves 360 × 180,
// so x runs from 444 to 804. Middle half: the anchors span 200 in x and nothing in y, so the size
// is 200 × 40, and raising it by 10 moves the centre to y = 1334.
const Layout kLayouts[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {{574, 1319}, {674, 1369}}},
    {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {{434, 1374}, {534, 1424}}},
    {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {{714, 1264}, {814, 1314}}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {{444, 1254}, {804, 1434}}},
    {"bottom band", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 30}, {{424, 1414}, {824, 1444}}},
    {"pivot top left at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {{624, 1344}, {724, 1394}}},
    {"middle half, raised", {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {0, 40}, {{524, 1314}, {724, 1354}}},
};

struct Anchoring : UiTest, ::testing::WithParamInterface<Layout> {
  RectTransform& panel = CreateElement(canvas.gameObject(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
};

TEST_P(Anchoring, PlacesTheChildInsideItsParent) {
  const Layout& c = GetParam();
  RectTransform& child = CreateElement(panel.gameObject(), "Child", c.anchorMin, c.anchorMax, c.position, c.size);
  // Changing the pivot moves the rectangle, since the position stays the same and now places
  // another point of the child.
  child.pivot = c.pivot;
  ExpectRectNear(panel.screenRect(), {{424, 1244}, {824, 1444}});
  ExpectRectNear(child.screenRect(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, Anchoring, ::testing::ValuesIn(kLayouts),
                         [](const auto& param) { return CaseName(param.param.name); });

TEST_F(UiTest, OffsetsMoveOneCornerAndKeepTheOther) {
  RectTransform& panel = CreateElement(canvas.gameObject(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  RectTransform& child = CreateElement(panel.gameObject(), "Child");
  child.Stretch();
  child.pivot = glm::vec2(0.2f, 0.7f);  // offsets must not depend on the pivot
  child.SetOffsetMin({10, 20});
  // Only the left and bottom edges move: 424 + 10 = 434 and 1444 - 20 = 1424. The top right corner
  // stays at (824, 1244).
  ExpectRectNear(child.screenRect(), {{434, 1244}, {824, 1424}});
  child.SetOffsetMax({-30, -40});
  ExpectRectNear(child.screenRect(), {{434, 1284}, {794, 1424}});
  EXPECT_EQ(child.offsetMin(), glm::vec2(10, 20));
  EXPECT_EQ(child.offsetMax(), glm::vec2(-30, -40));
  // What the margins leave of the parent: 400 - 10 - 30 = 360 and 200 - 20 - 40 = 140.
  EXPECT_EQ(child.size(), glm::vec2(360, 140));
}

TEST_F(UiTest, LocalScaleScalesAroundThePivotAndCarriesToChildren) {
  RectTransform& panel = CreateElement(canvas.gameObject(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  RectTransform& child = CreateElement(panel.gameObject(), "Child", {0, 0}, {0, 0}, {10, 20}, {100, 50});
  child.pivot = glm::vec2(0.0f);
  panel.transform().SetLocalScale({2, 2, 1});
  ExpectRectNear(panel.screenRect(), {{224, 1144}, {1024, 1544}});
  // The child's offset grows along with its size: (10, 20) becomes 20 and 40 pixels from the
  // panel's new corner (224, 1544), and 100 × 50 becomes 200 × 100.
  ExpectRectNear(child.screenRect(), {{244, 1404}, {444, 1504}});
  EXPECT_EQ(child.screenScale(), glm::vec2(2, 2));
  EXPECT_EQ(child.size(), glm::vec2(100, 50)) << "size is before scale";

  // A pivot off centre stays put while the element grows.
  panel.pivot = glm::vec2(0.0f);
  panel.transform().SetLocalScale({0.5f, 0.5f, 1});
  // The bottom left corner is now the pivot and sits on the canvas centre (624, 1344); at half
  // scale the panel reaches 200 to the right and 100 up from there.
  ExpectRectNear(panel.screenRect(), {{624, 1244}, {824, 1344}});
}

TEST_F(UiTest, AnElementOutsideAnyCanvasHasNoRectangle) {
  GameObject& loose = world.CreateObject("Loose");
  RectTransform& rect = loose.AddComponent<RectTransform>();
  EXPECT_EQ(rect.screenRect(), Rect{});
  EXPECT_EQ(rect.canvas(), nullptr);
  // This object has no RectTransform, which breaks the chain: the element below it gets no
  // rectangle although a canvas is among its ancestors.
  GameObject& plain = world.CreateObject("Plain", &canvas.gameObject());
  RectTransform& under = CreateElement(plain, "UnderPlain");
  EXPECT_EQ(under.screenRect(), Rect{});
}

// Each change invalidates a rectangle that was read (and cached) before it.
struct Change {
  const char* name;
  std::function<void(UiTest&, RectTransform& panel, RectTransform& child, RectTransform& other)> apply;
  Rect expected;
};

struct CachedRects : UiTest, ::testing::WithParamInterface<Change> {};

TEST_P(CachedRects, FollowWhatTheyDependOn) {
  RectTransform& panel = CreateElement(canvas.gameObject(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  // Anchored to the canvas's top left corner with its centre 100 in and 100 down, so it covers (0,
  // 0) to (200, 200). The reparented child therefore ends up at its bottom left corner, (0, 200).
  RectTransform& other = CreateElement(canvas.gameObject(), "Other", {0, 1}, {0, 1}, {100, -100}, {200, 200});
  RectTransform& child = CreateElement(panel.gameObject(), "Child", {0, 0}, {0, 0}, {0, 0}, {100, 50});
  child.pivot = glm::vec2(0.0f);
  // This read matters beyond its check: it fills the cache, and without it the change below would
  // have no stale rectangle to expose.
  ExpectRectNear(child.screenRect(), {{424, 1394}, {524, 1444}});
  GetParam().apply(*this, panel, child, other);
  ExpectRectNear(child.screenRect(), GetParam().expected, 0.01f);
}

const Change kChanges[] = {
    {"screen resized", [](UiTest& t, auto&, auto&, auto&) { t.screen.SetSize(624, 1344); }, {{212, 697}, {262, 722}}},
    {"landscape window",
     [](UiTest& t, auto&, auto&, auto&) { t.screen.SetSize(2688, 1248); },
     // scale 2688 / 1248; canvas 1248 × 579.43, panel bottom-left at (424, 189.71) canvas units
     {{913.23f, 731.69f}, {1128.62f, 839.38f}}},
    {"scaler changed",
     [](UiTest& t, auto&, auto&, auto&) {
       CanvasScaler half;
       half.uiScaleMode = ScaleMode::ConstantPixelSize;
       half.scaleFactor = 0.5f;
       // The canvas grows to 2496 × 5376 units at half a pixel each. The panel keeps its centre
       // but shrinks to 200 × 100 pixels, so its bottom left corner moves to (524, 1394) and the
       // child becomes 50 × 25.
       t.canvas.SetScaler(half);
     },
     {{524, 1369}, {574, 1394}}},
    {"parent moved",
     [](UiTest&, auto& panel, auto&, auto&) {
       // Canvas y grows upwards, so moving up by 100 lowers the screen y: 1394 becomes 1294.
       panel.anchoredPosition = {100, 100};
     },
     {{524, 1294}, {624, 1344}}},
    {"parent resized",
     [](UiTest&, auto& panel, auto&, auto&) {
       // The panel shrinks around its centre and its corner moves in to (524, 1394); the child
       // follows the corner but keeps its own 100 × 50.
       panel.sizeDelta = {200, 100};
     },
     {{524, 1344}, {624, 1394}}},
    {"parent scaled",
     [](UiTest&, auto& panel, auto&, auto&) {
       // The corner lands on the same spot as in the resized case, but scale also reaches the
       // child, which becomes 50 × 25.
       panel.transform().SetLocalScale({0.5f, 0.5f, 1});
     },
     {{524, 1369}, {574, 1394}}},
    {"own size changed",
     [](UiTest&, auto&, auto& child, auto&) {
       // The child's pivot is its bottom left corner, so that corner stays at (424, 1444) and the
       // other edges move in.
       child.sizeDelta = {10, 10};
     },
     {{424, 1434}, {434, 1444}}},
    {"reparented",
     [](UiTest&, auto&, auto& child, auto& other) { child.gameObject().SetParent(&other.gameObject(), false); },
     {{0, 150}, {100, 200}}},
};

INSTANTIATE_TEST_SUITE_P(Changes, CachedRects, ::testing::ValuesIn(kChanges),
                         [](const auto& param) { return CaseName(param.param.name); });

}  // namespace
}  // namespace engine::ui::test
