#pragma once
/// Where the game shell's widgets sit and what they show: the four menus (data/ui/menus.json),
/// the in-match HUD (data/ui/hud.json) and the half-time screen (data/ui/half_time.json).
/// Formats in docs/data.md "Game shell layout". Units are canvas units of the 1248 x 2688
/// reference, y up from the parent's bottom-left.

#include <filesystem>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {
class DataNode;
}

namespace Korvath {

/// One widget: its rectangle against its parent, and its text and colour.
struct WidgetLayout {
  /// Anchors as fractions of the parent (equal for a fixed-size widget).
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  /// The pivot's offset from the anchors.
  glm::vec2 position{0.0f};
  /// Size beyond the anchors (> 0 for fixed-size widgets).
  glm::vec2 size{100.0f};
  /// Translation key of the widget's text (or its label, for a button); empty: none.
  std::string label;
  int fontSize = 56;
  /// Fill colour (buttons, images) or text colour (texts).
  glm::vec4 colour{1.0f};

  /// Members: "anchor" [x, y] (or "anchorMin" and "anchorMax"), "position", "size", "label",
  /// "fontSize", "colour". DataError naming file and path for anything else or out of range.
  static WidgetLayout FromData(const engine::DataNode& node);
};

struct MenusLayout {
  int sortingOrder = 0;
  WidgetLayout homeTitle, play, setting;
  WidgetLayout back;
  WidgetLayout loseTitle, retry;
  WidgetLayout winTitle, next;

  static MenusLayout FromData(const engine::DataNode& node);
};

struct HudLayout {
  WidgetLayout joystick;
  WidgetLayout joystickHandle;
  /// Joystick directions shorter than this (0..1) read as 0.
  float deadZone = 0.1f;
  WidgetLayout pass, shoot, tackle;
  WidgetLayout power;
  WidgetLayout playerScore, enemyScore;
  WidgetLayout clock;

  static HudLayout FromData(const engine::DataNode& node);
};

struct HalfTimeLayout {
  WidgetLayout title;
  WidgetLayout playOn;
  /// The title's colour at half time.
  glm::vec4 blueColor{0.2f, 0.4f, 1.0f, 1.0f};

  static HalfTimeLayout FromData(const engine::DataNode& node);
};

struct ShellLayout {
  MenusLayout menus;
  HudLayout hud;
  HalfTimeLayout halfTime;

  /// Reads the three files under `dataDir`/ui; DataError naming the file on the first fault.
  static ShellLayout Load(const std::filesystem::path& dataDir);
};

}  // namespace Korvath
