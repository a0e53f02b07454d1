#pragma once
// Shared set-up for the UI tests: a World at the reference screen size (one canvas unit per
// pixel), one canvas, and helpers that build widgets the way a screen builder does.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_builder.h"

namespace engine::ui::test {

struct UiTest : ::testing::Test {
  engine::testing::Harness h;
  World& world = h.world();
  platform::Screen& screen = world.Get<platform::Screen>();
  EventSystem& events = world.Get<EventSystem>();
  Canvas& canvas = CreateCanvas(world, "Canvas");

  /// An image element at `position` (canvas units from the canvas centre) of `size`.
  Image& AddImage(GameObject& parent, std::string name, glm::vec2 position, glm::vec2 size = glm::vec2(100.0f)) {
    RectTransform& rect = CreateElement(parent, std::move(name));
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect.gameObject().AddComponent<Image>();
  }
  Image& AddImage(std::string name, glm::vec2 position, glm::vec2 size = glm::vec2(100.0f)) {
    return AddImage(canvas.gameObject(), std::move(name), position, size);
  }

  /// A button (image + button) that counts its clicks in `clicks`.
  Button& AddButton(GameObject& parent, std::string name, glm::vec2 position, int& clicks,
                    glm::vec2 size = glm::vec2(100.0f)) {
    Image& image = AddImage(parent, std::move(name), position, size);
    Button& button = image.gameObject().AddComponent<Button>();
    button.onClick.Add(&clicks, [&clicks] { ++clicks; });
    return button;
  }
  Button& AddButton(std::string name, glm::vec2 position, int& clicks, glm::vec2 size = glm::vec2(100.0f)) {
    return AddButton(canvas.gameObject(), std::move(name), position, clicks, size);
  }

  /// Centre of a widget on screen.
  static glm::vec2 CenterOf(const Component& widget) {
    return widget.gameObject().GetComponent<RectTransform>()->screenRect().center();
  }

  /// A whole tap (down and up at `point`), handled in the next frame.
  void Tap(glm::vec2 point, int pointerId = 0) {
    events.PointerDown(pointerId, point);
    events.PointerUp(pointerId, point);
    h.StepFrames(1);
  }
};

/// A test-case name from a description ("bottom left" → "bottom_left").
inline std::string CaseName(std::string name) {
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.min.x, expected.min.x, tolerance);
  EXPECT_NEAR(actual.min.y, expected.min.y, tolerance);
  EXPECT_NEAR(actual.max.x, expected.max.x, tolerance);
  EXPECT_NEAR(actual.max.y, expected.max.y, tolerance);
}

}  // namespace engine::ui::test
