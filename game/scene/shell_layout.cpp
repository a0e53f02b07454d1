/*
 * Turns the layout JSON into plain structs, checking it on the way. ShellLayout::Load opens the
 * three files and hands each root node to the matching FromData; those turn away unknown members
 * first, then pass each widget's node to WidgetLayout::FromData, where the range checks happen.
 * Members looked up with Find or Optional may be left out, and members taken with Child are
 * required. Each function fills a local struct and returns it by value, so no state is shared
 * between calls.
 */
#include "game/scene/shell_layout.h"

#include "engine/resources/data_node.h"
#include "engine/resources/data_vectors.h"
#include "engine/resources/json_file.h"

namespace Korvath {
namespace {

// Bounds each component of a position or size in both directions; it is between three and four
// times the 2688-unit reference height.
constexpr float kMaxCanvasUnits = 10000.0f;

// Both elements are checked before the conversion, so [0.5, 1.2] fails on element 1 itself and not
// on the widget as a whole.
glm::vec2 Fractions(const engine::DataNode& node) {
  for (std::size_t i = 0; i < 2; ++i) node.At(i).RequireRange(0.0f, 1.0f);
  return engine::AsVec2(node);
}

// Negative values are let through because a stretched widget's size is added to the span between
// its anchors: -40 makes it 40 units narrower than that span.
glm::vec2 Extent(const engine::DataNode& node) {
  for (std::size_t i = 0; i < 2; ++i) node.At(i).RequireRange(-kMaxCanvasUnits, kMaxCanvasUnits);
  return engine::AsVec2(node);
}

}  // namespace

WidgetLayout WidgetLayout::FromData(const engine::DataNode& node) {
  node.RejectUnknown({"anchor", "anchorMin", "anchorMax", "position", "size", "label", "fontSize", "colour"});
  WidgetLayout layout;
  if (auto anchor = node.Find("anchor")) {
    // Either form alone is accepted. With both present there would be no telling which one should
    // win, so the node is refused.
    if (node.Has("anchorMin") || node.Has("anchorMax"))
      node.Fail("expected \"anchor\" or \"anchorMin\"/\"anchorMax\", not both");
    layout.anchorMin = layout.anchorMax = Fractions(*anchor);
  } else {
    layout.anchorMin = Fractions(node.Child("anchorMin"));
    layout.anchorMax = Fractions(node.Child("anchorMax"));
  }
  if (auto position = node.Find("position")) layout.position = Extent(*position);
  layout.size = Extent(node.Child("size"));
  // With equal anchors the size is the widget's whole extent, so [0, 80] is refused. The
  // comparison takes both axes together: anchors [0, 0.5] and [1, 0.5] differ, so a size of [-40,
  // 120] passes.
  if (layout.anchorMin == layout.anchorMax && (layout.size.x <= 0.0f || layout.size.y <= 0.0f)) {
    node.Child("size").Fail("expected a positive width and height for a widget with one anchor");
  }
  layout.label = node.Optional("label", "");
  // Left out, the struct's default of 56 stays.
  if (auto font = node.Find("fontSize")) layout.fontSize = font->RequireRange(1, 1000).As<int>();
  if (auto colour = node.Find("colour")) layout.colour = engine::AsColor(*colour);
  return layout;
}

// Each nested object needs its own RejectUnknown, since the first call sees only the top-level
// names; a misspelt "bPlay" is caught by the check on "home".
MenusLayout MenusLayout::FromData(const engine::DataNode& node) {
  node.RejectUnknown({"sortingOrder", "home", "game", "lose", "win"});
  MenusLayout layout;
  layout.sortingOrder = node.Optional("sortingOrder", 0);
  const engine::DataNode home = node.Child("home");
  home.RejectUnknown({"title", "bPlay", "bSetting"});
  layout.homeTitle = WidgetLayout::FromData(home.Child("title"));
  layout.play = WidgetLayout::FromData(home.Child("bPlay"));
  layout.setting = WidgetLayout::FromData(home.Child("bSetting"));
  const engine::DataNode game = node.Child("game");
  game.RejectUnknown({"bBack"});
  layout.back = WidgetLayout::FromData(game.Child("bBack"));
  const engine::DataNode lose = node.Child("lose");
  lose.RejectUnknown({"title", "bRetry"});
  layout.loseTitle = WidgetLayout::FromData(lose.Child("title"));
  layout.retry = WidgetLayout::FromData(lose.Child("bRetry"));
  const engine::DataNode win = node.Child("win");
  win.RejectUnknown({"title", "bNext"});
  layout.winTitle = WidgetLayout::FromData(win.Child("title"));
  layout.next = WidgetLayout::FromData(win.Child("bNext"));
  return layout;
}

HudLayout HudLayout::FromData(const engine::DataNode& node) {
  node.RejectUnknown({"joystick", "joystickHandle", "deadZone", "pass", "shoot", "tackle", "power", "playerScore",
                      "enemyScore", "clock"});
  HudLayout layout;
  layout.joystick = WidgetLayout::FromData(node.Child("joystick"));
  layout.joystickHandle = WidgetLayout::FromData(node.Child("joystickHandle"));
  // The ceiling of 0.9 keeps the outer tenth of the stick's travel readable; at 1 nearly every
  // direction would read as 0.
  if (auto dead = node.Find("deadZone")) layout.deadZone = dead->RequireRange(0.0f, 0.9f).As<float>();
  layout.pass = WidgetLayout::FromData(node.Child("pass"));
  layout.shoot = WidgetLayout::FromData(node.Child("shoot"));
  layout.tackle = WidgetLayout::FromData(node.Child("tackle"));
  layout.power = WidgetLayout::FromData(node.Child("power"));
  layout.playerScore = WidgetLayout::FromData(node.Child("playerScore"));
  layout.enemyScore = WidgetLayout::FromData(node.Child("enemyScore"));
  layout.clock = WidgetLayout::FromData(node.Child("clock"));
  return layout;
}

HalfTimeLayout HalfTimeLayout::FromData(const engine::DataNode& node) {
  node.RejectUnknown({"title", "playOn", "blueColor"});
  HalfTimeLayout layout;
  layout.title = WidgetLayout::FromData(node.Child("title"));
  layout.playOn = WidgetLayout::FromData(node.Child("playOn"));
  // Required here, so the default blue in the struct only shows in a HalfTimeLayout that was not
  // read from data.
  layout.blueColor = engine::AsColor(node.Child("blueColor"));
  return layout;
}

// The files are read in the order menus, HUD, half time, and the first fault ends the load. Each
// loaded file is a temporary that lasts until the end of its statement, so FromData must copy what
// it needs and keep no node.
ShellLayout ShellLayout::Load(const std::filesystem::path& dataDir) {
  const std::filesystem::path ui = dataDir / "ui";
  ShellLayout layout;
  layout.menus = MenusLayout::FromData(engine::LoadJsonFile(ui / "menus.json").Root());
  layout.hud = HudLayout::FromData(engine::LoadJsonFile(ui / "hud.json").Root());
  layout.halfTime = HalfTimeLayout::FromData(engine::LoadJsonFile(ui / "half_time.json").Root());
  return layout;
}

}  // namespace Korvath
