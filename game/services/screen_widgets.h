#pragma once
/// Building blocks of the service library's screens (widget trees on engine/ui): full-screen
/// canvases and layers, translated labels and text buttons. Layout is in canvas units of the
/// 1248 x 2688 reference; `centre` is the element's centre in fractions of its parent.

#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace engine::ui

namespace Korvath::ServiceKit::screens {

/// A child of `parent` that is a canvas of its own (full screen, drawn at `sortingOrder`).
engine::GameObject& Canvas(engine::GameObject& parent, std::string name, int sortingOrder);
/// A child filling its parent, with a plain colour image (`colour.a` 0 = invisible, still hit).
engine::GameObject& Layer(engine::GameObject& parent, std::string name, const glm::vec4& colour);
/// A child of `size` canvas units centred at `centre` (fractions of the parent).
engine::GameObject& Box(engine::GameObject& parent, std::string name, const glm::vec2& centre, const glm::vec2& size);
/// A centred, non-raycast text showing `text` on `object`.
engine::ui::Text& TextOn(engine::GameObject& object, std::string_view text, int fontSize, const glm::vec4& colour);
/// A text whose content is the translation key `key` (an I18nElement rewrites it).
engine::ui::Text& Label(engine::GameObject& parent, std::string name, std::string_view key, const glm::vec2& centre,
                        const glm::vec2& size, int fontSize);
/// A text shown as written (no translation).
engine::ui::Text& PlainText(engine::GameObject& parent, std::string name, std::string_view text,
                            const glm::vec2& centre, const glm::vec2& size, int fontSize);
/// A button (image + button) with a translated label below it; an empty key gives no label.
engine::ui::Button& TextButton(engine::GameObject& parent, std::string name, std::string_view key,
                               const glm::vec2& centre, const glm::vec2& size);
/// A switch with a translated label beside it.
engine::ui::Toggle& LabelledToggle(engine::GameObject& parent, std::string name, std::string_view key,
                                   const glm::vec2& centre);

}  // namespace Korvath::ServiceKit::screens
