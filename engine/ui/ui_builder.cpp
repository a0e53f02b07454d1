/*
 * Builds UI objects in code, giving each a RectTransform; the longer CreateElement reuses the
 * shorter one and then overwrites its default layout.
 */
#include "engine/ui/ui_builder.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine::ui {

Canvas& CreateCanvas(World& world, std::string name, int sortingOrder) {
  GameObject& object = world.CreateObject(std::move(name));
  // Added before the Canvas so that its Awake finds this one.
  object.AddComponent<RectTransform>();
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  return canvas;
}

RectTransform& CreateElement(GameObject& parent, std::string name) {
  GameObject& object = parent.world().CreateObject(std::move(name), &parent);
  return object.AddComponent<RectTransform>();
}

RectTransform& CreateElement(GameObject& parent, std::string name, const glm::vec2& anchorMin,
                             const glm::vec2& anchorMax, const glm::vec2& position, const glm::vec2& size) {
  RectTransform& rect = CreateElement(parent, std::move(name));
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.anchoredPosition = position;
  // Relative to the anchors: with anchors 0..1, a size of -20 leaves the element 20 units smaller
  // than its parent.
  rect.sizeDelta = size;
  return rect;
}

}  // namespace engine::ui
