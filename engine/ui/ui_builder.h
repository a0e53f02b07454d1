#pragma once
/// Small helpers for code that builds screens: a canvas root and UI elements under it.

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::ui {

/// A root object named `name` with a RectTransform and a Canvas of `sortingOrder`.
Canvas& CreateCanvas(World& world, std::string name, int sortingOrder = 0);
/// A child object of `parent` with a RectTransform (centred, 100 × 100 canvas units).
RectTransform& CreateElement(GameObject& parent, std::string name);
/// A child of `parent` with anchors `anchorMin`..`anchorMax`, `size` beyond them and its pivot
/// placed at `position` from the anchors (canvas units).
RectTransform& CreateElement(GameObject& parent, std::string name, const glm::vec2& anchorMin,
                             const glm::vec2& anchorMax, const glm::vec2& position, const glm::vec2& size);

}  // namespace engine::ui
