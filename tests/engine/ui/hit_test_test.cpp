// Hit testing: which widget a press at a screen point reaches.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace engine::ui::test {
namespace {

// Checks which widget a screen point reaches, with the topmost blocking graphic deciding first and
// the widget behind that graphic second. A table builds many kinds of cover over one larger
// button, and its expected value says whether the press falls through to the button below, reaches
// the cover's own target or is swallowed. The later tests use the shared fixture for sibling
// order, for the difference between Raycast and HitTest, for window size and scale, and for the
// one-graphic rule.
enum class Reaches { Below, Cover, Nothing };

// An interactable button "Below" at the canvas centre, then a cover built over the same spot.
// `build` returns the cover's own target (the one a press should reach when it is on top).
struct Cover {
  const char* name;
  std::function<PointerTarget*(UiTest&)> build;
  Reaches expected;
};

Button& CoverButton(UiTest& t, GameObject& parent) {
  // The button goes on counting clicks into this variable after the function returns, so it is
  // static rather than a local; its value is not read.
  static int unused = 0;
  return t.AddButton(parent, "Cover", {0, 0}, unused);
}

CanvasGroup& GroupPanel(UiTest& t, const char* name) {
  RectTransform& panel = CreateElement(t.canvas.gameObject(), name);
  // Filling the canvas keeps a child at {0, 0} over the canvas centre, where the button below
  // sits.
  panel.Stretch();
  return panel.gameObject().AddComponent<CanvasGroup>();
}

const Cover kCovers[] = {
    {"interactable button", [](UiTest& t) { return &CoverButton(t, t.canvas.gameObject()); }, Reaches::Cover},
    {"image that is no raycast target",
     [](UiTest& t) -> PointerTarget* {
       t.AddImage("Glass", {0, 0}).raycastTarget = false;
       return nullptr;
     },
     Reaches::Below},
    {"plain image",
     [](UiTest& t) -> PointerTarget* {
       // An image blocks by default. With no button behind it the press ends here instead of
       // falling through.
       t.AddImage("Decoration", {0, 0});
       return nullptr;
     },
     Reaches::Nothing},
    {"non-interactable button",
     [](UiTest& t) {
       Button& b = CoverButton(t, t.canvas.gameObject());
       b.interactable = false;
       return &b;
     },
     Reaches::Nothing},
    {"button whose component is disabled",
     [](UiTest& t) {
       Button& b = CoverButton(t, t.canvas.gameObject());
       // Only the button component is off; its image is still enabled and still stops the press.
       b.SetEnabled(false);
       return &b;
     },
     Reaches::Nothing},
    {"inactive button",
     [](UiTest& t) {
       Button& b = CoverButton(t, t.canvas.gameObject());
       b.gameObject().SetActive(false);
       return &b;
     },
     Reaches::Below},
    {"button under an inactive parent",
     [](UiTest& t) {
       RectTransform& parent = CreateElement(t.canvas.gameObject(), "Parent");
       Button& b = CoverButton(t, parent.gameObject());
       parent.gameObject().SetActive(false);
       return &b;
     },
     Reaches::Below},
    {"button whose image is disabled",
     [](UiTest& t) {
       Button& b = CoverButton(t, t.canvas.gameObject());
       // The button itself is still enabled, but without a live graphic there is nothing for the
       // press to hit.
       b.gameObject().GetComponent<Image>()->SetEnabled(false);
       return &b;
     },
     Reaches::Below},
    {"label over a button",
     [](UiTest& t) {
       Button& b = CoverButton(t, t.canvas.gameObject());
       RectTransform& label = CreateElement(b.gameObject(), "Label");
       // The label's object has no target of its own; a press on it has to end at the button that
       // is its parent.
       label.gameObject().AddComponent<Text>().text = "Play";
       return &b;
     },
     Reaches::Cover},
    {"button in a group that lets raycasts through",
     [](UiTest& t) {
       CanvasGroup& g = GroupPanel(t, "Group");
       g.blocksRaycasts = false;
       return &CoverButton(t, g.gameObject());
     },
     Reaches::Below},
    {"button in a non-interactable group",
     [](UiTest& t) {
       CanvasGroup& g = GroupPanel(t, "Group");
       g.interactable = false;
       return &CoverButton(t, g.gameObject());
     },
     Reaches::Nothing},
    {"button in a non-interactable group with a group ignoring its parents",
     [](UiTest& t) {
       CanvasGroup& outer = GroupPanel(t, "Outer");
       outer.interactable = false;
       Button& b = CoverButton(t, outer.gameObject());
       // The inner group cuts the chain, so the outer group's interactable = false no longer
       // counts for this button.
       b.gameObject().AddComponent<CanvasGroup>().ignoreParentGroups = true;
       return &b;
     },
     Reaches::Cover},
    {"button in a disabled non-interactable group",
     [](UiTest& t) {
       CanvasGroup& g = GroupPanel(t, "Group");
       // Both flags are off so that a leak of either would show: interactable alone would give
       // Nothing, blocksRaycasts alone would give Below.
       g.interactable = false;
       g.blocksRaycasts = false;
       g.SetEnabled(false);
       return &CoverButton(t, g.gameObject());
     },
     Reaches::Cover},
    {"button in a transparent group",
     [](UiTest& t) {
       CanvasGroup& g = GroupPanel(t, "Group");
       // Opacity plays no part in hit testing; an invisible button still takes the press.
       g.SetAlpha(0.0f);
       return &CoverButton(t, g.gameObject());
     },
     Reaches::Cover},
    {"button on a canvas sorted above",
     [](UiTest& t) { return &CoverButton(t, CreateCanvas(t.world, "Above", 1).gameObject()); }, Reaches::Cover},
    {"button on a canvas sorted below",
     [](UiTest& t) { return &CoverButton(t, CreateCanvas(t.world, "Beneath", -1).gameObject()); }, Reaches::Below},
    {"button on a nested canvas sorted below",
     [](UiTest& t) {
       RectTransform& holder = CreateElement(t.canvas.gameObject(), "Holder");
       // A nested canvas is sorted by its own order, so -1 puts it under the canvas that contains
       // it.
       holder.gameObject().AddComponent<Canvas>().sortingOrder = -1;
       return &CoverButton(t, holder.gameObject());
     },
     Reaches::Below},
};

struct Covering : UiTest, ::testing::WithParamInterface<Cover> {};

TEST_P(Covering, DecidesWhatAPressReaches) {
  int clicks = 0;
  // Created before the cover, so a cover on the same canvas is a later sibling and lies on top. At
  // 300 × 300 it sticks out 100 beyond the cover on each side.
  Button& below = AddButton("Below", {0, 0}, clicks, {300, 300});
  PointerTarget* cover = GetParam().build(*this);
  const glm::vec2 centre(624, 1344);
  PointerTarget* expected = nullptr;
  if (GetParam().expected == Reaches::Below) expected = &below;
  if (GetParam().expected == Reaches::Cover) expected = cover;
  EXPECT_EQ(events.HitTest(centre), expected);
  // Off the cover (which is 100 × 100) but on the larger button below.
  EXPECT_EQ(events.HitTest(centre + glm::vec2(120, 0)), &below);
}

INSTANTIATE_TEST_SUITE_P(Covers, Covering, ::testing::ValuesIn(kCovers),
                         [](const auto& param) { return CaseName(param.param.name); });

TEST_F(UiTest, LaterSiblingsAndChildrenAreOnTop) {
  int a = 0, b = 0, c = 0;
  Button& first = AddButton("First", {0, 0}, a, {200, 200});
  Button& second = AddButton("Second", {100, 0}, b, {200, 200});
  Button& child = AddButton(first.gameObject(), "ChildOfFirst", {-60, 0}, c, {60, 60});
  // First spans x 524 to 724 and Second 624 to 824, so x = 674 lies in both and the later sibling
  // wins.
  EXPECT_EQ(events.HitTest({624 + 50, 1344}), &second) << "overlap of the two siblings";
  EXPECT_EQ(events.HitTest({624 - 60, 1344}), &child) << "child over its parent";
  // The child spans y 1314 to 1374, so y = 1424 misses it but is still inside First, which ends at
  // 1444.
  EXPECT_EQ(events.HitTest({624 - 90, 1344 + 80}), &first) << "parent outside the child";
  EXPECT_EQ(events.HitTest({624 + 190, 1344}), &second);
  EXPECT_EQ(events.HitTest({10, 10}), nullptr);
  EXPECT_EQ(events.HitTest({624 - 100, 1344 - 100}), &first) << "edges count as inside";

  // Moving the first sibling to the end of the list puts it on top.
  first.gameObject().SetParent(nullptr);
  // Passing false keeps the anchors and position as they are relative to the parent, so First
  // comes back to the same rectangle and only its place in the order changes.
  first.gameObject().SetParent(&canvas.gameObject(), false);
  EXPECT_EQ(events.HitTest({624 + 50, 1344}), &first);
}

TEST_F(UiTest, RaycastReportsTheBlockingGraphicOfANonInteractableButton) {
  int clicks = 0;
  AddButton("Below", {0, 0}, clicks);
  Button& top = AddButton("Top", {0, 0}, clicks);
  top.interactable = false;
  // Raycast names the graphic that stops the press; HitTest then finds no usable target there and
  // does not look further down.
  EXPECT_EQ(events.Raycast({624, 1344}), top.gameObject().GetComponent<Image>());
  EXPECT_EQ(events.HitTest({624, 1344}), nullptr);
}

TEST_F(UiTest, HitsFollowTheScreenSizeAndScale) {
  int clicks = 0;
  Button& corner = AddButton("Corner", {0, 0}, clicks, {200, 100});
  RectTransform& rect = *corner.rectTransform();
  rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(1, 0);
  screen.SetSize(1920, 1080);  // landscape, matching the width: 1.538 pixels per unit
  EXPECT_EQ(events.HitTest({1900, 1070}), &corner);
  // The button is 153.8 pixels high and starts at y = 926.2, so 900 is just above it. At scale 2
  // it starts at 772.3 and includes the point.
  EXPECT_EQ(events.HitTest({1900, 900}), nullptr);
  rect.transform().SetLocalScale({2, 2, 1});  // grows up and left from the corner
  EXPECT_EQ(events.HitTest({1900, 900}), &corner);
  // Zero scale shrinks the button to the corner point (1920, 1080), so a spot it used to cover is
  // now empty.
  rect.transform().SetLocalScale({0, 0, 1});
  EXPECT_EQ(events.HitTest({1900, 1070}), nullptr);
}

TEST_F(UiTest, OneComponentOfEachFamilyPerObject) {
  Image& first = AddImage("Twice", {0, 0});
  GameObject& object = first.gameObject();
  object.AddComponent<Text>();
  // The failure is recorded in the world's error list rather than thrown, and the first graphic
  // stays registered.
  EXPECT_EQ(world.errors().count(), 1u) << "a second graphic is an error";
  EXPECT_EQ(object.GetComponent<RectTransform>()->graphic(), &first);

  // A widget added to an object without a RectTransform brings one.
  GameObject& bare = world.CreateObject("Bare", &canvas.gameObject());
  Image& image = bare.AddComponent<Image>();
  ASSERT_NE(bare.GetComponent<RectTransform>(), nullptr);
  EXPECT_EQ(bare.GetComponent<RectTransform>()->graphic(), &image);
  // Twice also covers this point, so the hit shows that the new image has a usable rectangle and
  // lies on top as the later sibling.
  EXPECT_EQ(events.Raycast({624, 1344}), &image);
}

}  // namespace
}  // namespace engine::ui::test
