/*
 * Builds screen widgets from small helpers that call one another: Box makes a bare sized element,
 * TextOn puts a text on an existing object, PlainText joins the two, and Label adds translation on
 * top. The button and toggle builders combine a Box, an image, a control and a Label. What comes
 * back is a reference to the object or component just added, so the caller can go on to style it
 * or attach handlers.
 */
#include "game/services/screen_widgets.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_builder.h"
#include "game/services/i18n_manager.h"

namespace Korvath::ServiceKit::screens {
namespace {

constexpr glm::vec4 kButtonColour{0.16f, 0.32f, 0.75f, 1.0f};
constexpr glm::vec4 kTextColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr int kButtonFont = 56;

}  // namespace

engine::GameObject& Canvas(engine::GameObject& parent, std::string name, int sortingOrder) {
  engine::GameObject& object = parent.world().CreateObject(std::move(name), &parent);
  object.AddComponent<engine::ui::RectTransform>();
  object.AddComponent<engine::ui::Canvas>().sortingOrder = sortingOrder;
  return object;
}

engine::GameObject& Layer(engine::GameObject& parent, std::string name, const glm::vec4& colour) {
  engine::ui::RectTransform& rect = engine::ui::CreateElement(parent, std::move(name));
  rect.Stretch();
  rect.gameObject().AddComponent<engine::ui::Image>().color = colour;
  return rect.gameObject();
}

engine::GameObject& Box(engine::GameObject& parent, std::string name, const glm::vec2& centre, const glm::vec2& size) {
  // Both anchors get the same point, so the element keeps `size` in canvas units however large its
  // parent is, and only its position scales with the parent.
  return engine::ui::CreateElement(parent, std::move(name), centre, centre, glm::vec2(0.0f), size).gameObject();
}

engine::ui::Text& TextOn(engine::GameObject& object, std::string_view text, int fontSize, const glm::vec4& colour) {
  engine::ui::Text& label = object.AddComponent<engine::ui::Text>();
  label.text = std::string(text);
  label.fontSize = fontSize;
  label.alignment = engine::ui::TextAnchor::MiddleCenter;
  label.color = colour;
  // A button's label covers the whole button, so it must let presses through to the image beneath.
  label.raycastTarget = false;
  return label;
}

engine::ui::Text& PlainText(engine::GameObject& parent, std::string name, std::string_view text,
                            const glm::vec2& centre, const glm::vec2& size, int fontSize) {
  return TextOn(Box(parent, std::move(name), centre, size), text, fontSize, kTextColour);
}

engine::ui::Text& Label(engine::GameObject& parent, std::string name, std::string_view key, const glm::vec2& centre,
                        const glm::vec2& size, int fontSize) {
  engine::ui::Text& label = PlainText(parent, std::move(name), key, centre, size, fontSize);
  // I18nElement is handed no key here; the key reaches it as the text already written into the
  // label.
  label.gameObject().AddComponent<I18nElement>();
  return label;
}

engine::ui::Button& TextButton(engine::GameObject& parent, std::string name, std::string_view key,
                               const glm::vec2& centre, const glm::vec2& size) {
  engine::GameObject& object = Box(parent, std::move(name), centre, size);
  object.AddComponent<engine::ui::Image>().color = kButtonColour;
  engine::ui::Button& button = object.AddComponent<engine::ui::Button>();
  if (!key.empty()) Label(object, "Label", key, glm::vec2(0.5f), size, kButtonFont);
  return button;
}

engine::ui::Toggle& LabelledToggle(engine::GameObject& parent, std::string name, std::string_view key,
                                   const glm::vec2& centre) {
  engine::GameObject& row = Box(parent, std::move(name), centre, {1000.0f, 140.0f});
  // In the 1000-unit row the text is centred at 400 and spans 20 to 780; the switch is centred at
  // 900 and spans 820 to 980, which leaves a gap of 40.
  Label(row, "Label", key, {0.4f, 0.5f}, {760.0f, 140.0f}, kButtonFont);
  engine::GameObject& box = Box(row, "Switch", {0.9f, 0.5f}, {160.0f, 100.0f});
  box.AddComponent<engine::ui::Image>().color = kButtonColour;
  return box.AddComponent<engine::ui::Toggle>();
}

}  // namespace Korvath::ServiceKit::screens
