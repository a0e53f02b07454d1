/*
 * Makes the UI elements that the scene builders put together. Element places a rectangle from a
 * WidgetLayout, and Label and Button start from it and add their text or image; Screen and
 * RadialFill take no layout and stretch over their parent. A text made from a non-empty label also
 * gets an I18nElement on the same object. The references returned point to objects and components
 * in the tree, so they last only as long as those do.
 */
#include "game/scene/shell_widgets.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/scene/shell_layout.h"
#include "game/services/i18n_manager.h"

namespace Korvath::shell_widgets {

engine::GameObject& Element(engine::GameObject& parent, std::string name, const WidgetLayout& layout) {
  return engine::ui::CreateElement(parent, std::move(name), layout.anchorMin, layout.anchorMax, layout.position,
                                   layout.size)
      .gameObject();
}

engine::GameObject& Screen(engine::GameObject& parent, std::string name, bool active) {
  engine::GameObject& object = engine::ui::CreateElement(parent, std::move(name)).gameObject();
  object.GetComponent<engine::ui::RectTransform>()->Stretch();
  object.SetActive(active);
  return object;
}

engine::ui::Text& Label(engine::GameObject& parent, std::string name, const WidgetLayout& layout) {
  engine::GameObject& object = Element(parent, std::move(name), layout);
  engine::ui::Text& text = TextOn(object, layout.label, layout.fontSize, layout.colour);
  // An empty label has no key to translate, so such a text goes without the component.
  if (!layout.label.empty()) object.AddComponent<ServiceKit::I18nElement>();
  return text;
}

engine::ui::Button& Button(engine::GameObject& parent, std::string name, const WidgetLayout& layout, bool active) {
  engine::GameObject& object = Element(parent, std::move(name), layout);
  // Set before the components are added, so with `active` false they join an object that is
  // already inactive.
  object.SetActive(active);
  object.AddComponent<engine::ui::Image>().color = layout.colour;
  auto& button = object.AddComponent<engine::ui::Button>();
  if (!layout.label.empty()) {
    // The text sits on a stretched child because the layout's colour is already used for the
    // button's image; the label takes kLabelColour instead.
    engine::GameObject& label = engine::ui::CreateElement(object, "Label").gameObject();
    label.GetComponent<engine::ui::RectTransform>()->Stretch();
    TextOn(label, layout.label, layout.fontSize, kLabelColour);
    label.AddComponent<ServiceKit::I18nElement>();
  }
  return button;
}

engine::ui::Image& RadialFill(engine::GameObject& parent, std::string name, const glm::vec4& colour) {
  engine::GameObject& object = engine::ui::CreateElement(parent, std::move(name)).gameObject();
  object.GetComponent<engine::ui::RectTransform>()->Stretch();
  auto& image = object.AddComponent<engine::ui::Image>();
  image.type = engine::ui::ImageType::Filled;
  image.fillMethod = engine::ui::FillMethod::Radial360;
  image.fillOrigin = 2;
  image.color = colour;
  // A fill is drawn over other widgets, such as a button, and must let presses reach them.
  image.raycastTarget = false;
  return image;
}

}  // namespace Korvath::shell_widgets
