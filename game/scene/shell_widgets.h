#pragma once
/// Widget-tree helpers of the scene builders: elements laid out from a WidgetLayout, full-screen
/// groups, texts, translated labels, buttons and radial fills (engine/ui components).

#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "game/services/screen_widgets.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace Korvath {

struct WidgetLayout;

namespace shell_widgets {

/// Colour of button labels.
inline constexpr glm::vec4 kLabelColour{1.0f};

/// A child of `parent` with the layout's rectangle.
engine::GameObject& Element(engine::GameObject& parent, std::string name, const WidgetLayout& layout);
/// A child of `parent` filling it, hidden until something shows it (unless `active`).
engine::GameObject& Screen(engine::GameObject& parent, std::string name, bool active);
/// A centred, non-raycast text on `object` (the service screens' own).
using ServiceKit::screens::TextOn;
/// A text showing the translation of the layout's label.
engine::ui::Text& Label(engine::GameObject& parent, std::string name, const WidgetLayout& layout);
/// An image with a button; the layout's label (translated) is drawn over it.
engine::ui::Button& Button(engine::GameObject& parent, std::string name, const WidgetLayout& layout,
                           bool active = true);
/// A stretched radial fill from the top, not a raycast target.
engine::ui::Image& RadialFill(engine::GameObject& parent, std::string name, const glm::vec4& colour);

}  // namespace shell_widgets
}  // namespace Korvath
