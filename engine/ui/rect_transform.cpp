/*
 * Computes UI rectangles lazily. The layout getters call Refresh, which brings the ancestors up to
 * date first; RefreshUnder then compares the current inputs with `_seen` and runs Compute only
 * when they differ. Each recomputation bumps `_stamp`, which children include in their own inputs,
 * so a change reaches descendants when they are next refreshed. The cache is mutable: const
 * getters write to it.
 */
#include "engine/ui/rect_transform.h"

#include <glm/common.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

void RectTransform::SetOffsetMin(const glm::vec2& offset) {
  // Taken before the fields change, since offsetMin() is derived from them. With pivot 0.5, size
  // 100 and position 0, moving the offset from -50 to -30 gives size 80 and position 10, so
  // offsetMax stays 50.
  const glm::vec2 change = offset - offsetMin();
  sizeDelta -= change;
  anchoredPosition += change * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(const glm::vec2& offset) {
  const glm::vec2 change = offset - offsetMax();
  sizeDelta += change;
  anchoredPosition += change * pivot;
}

void RectTransform::Stretch() {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  anchoredPosition = glm::vec2(0.0f);
  sizeDelta = glm::vec2(0.0f);
}

glm::vec2 RectTransform::size() const {
  Refresh();
  return _size;
}

Rect RectTransform::screenRect() const {
  Refresh();
  return _screen;
}

glm::vec2 RectTransform::screenScale() const {
  Refresh();
  return _rootCanvas ? _scale * _rootCanvas->scaleFactor() : glm::vec2(0.0f);
}

const Canvas* RectTransform::canvas() const {
  Refresh();
  return _rootCanvas;
}

RectTransform* RectTransform::parentRect() const {
  const GameObject* parent = gameObject().parent();
  if (!parent) return nullptr;
  // The id check catches a changed parent. An empty Ref falls through to a new lookup, so a
  // RectTransform added to the parent later is found.
  if (parent->id() == _parentObject) {
    if (RectTransform* cached = _parentRect.Get()) return cached;
  }
  _parentObject = parent->id();
  _parentRect = parent->GetComponent<RectTransform>();
  return _parentRect.Get();
}

const RectTransform* RectTransform::childRect(std::size_t index) const {
  const std::vector<GameObject*>& children = gameObject().children();
  if (index >= children.size()) return nullptr;
  if (_childRects.size() < children.size()) _childRects.resize(children.size());
  const GameObject& child = *children[index];
  ChildSlot& slot = _childRects[index];
  // Slots go by index, so the id tells whether a different child now sits there after a reorder or
  // removal.
  if (slot.object == child.id()) {
    if (const RectTransform* cached = slot.rect.Get()) return cached;
  }
  slot.object = child.id();
  slot.rect = child.GetComponent<RectTransform>();
  return slot.rect.Get();
}

void RectTransform::Refresh() const {
  if (_canvas) {
    // The canvas goes first because CurrentInputs reads its stamp; a canvas root takes nothing
    // from a parent rectangle.
    _canvas->Refresh();
    RefreshUnder(nullptr);
    return;
  }
  const RectTransform* parent = parentRect();
  if (parent) parent->Refresh();
  RefreshUnder(parent);
}

void RectTransform::RefreshUnder(const RectTransform* parent) const {
  const Inputs now = CurrentInputs(parent);
  if (now == _seen) return;
  // Must be stored before Compute, which reads `_seen.scale`.
  _seen = now;
  Compute(parent);
  ++_stamp;
}

RectTransform::Inputs RectTransform::CurrentInputs(const RectTransform* parent) const {
  Inputs in;
  in.anchorMin = anchorMin;
  in.anchorMax = anchorMax;
  in.pivot = pivot;
  in.anchoredPosition = anchoredPosition;
  in.sizeDelta = sizeDelta;
  const glm::vec3& scale = gameObject().transform().localScale();
  in.scale = glm::vec2(scale.x, scale.y);
  if (_canvas) {
    in.parent = _canvas->id();
    in.parentStamp = _canvas->stamp();
  } else if (parent) {
    // The id is needed beside the stamp because two parents can have equal stamps.
    in.parent = parent->id();
    in.parentStamp = parent->_stamp;
  }
  return in;
}

void RectTransform::Compute(const RectTransform* parent) const {
  if (_canvas) {
    // The canvas root is the whole screen, unscaled.
    _rootCanvas = _canvas;
    _origin = glm::vec2(0.0f);
    _size = _canvas->size();
    _scale = glm::vec2(1.0f);
  } else if (parent && parent->_rootCanvas) {
    // Anchor box and pivot in the parent's local units, measured from its bottom-left corner;
    // the parent's scale then maps them into canvas units.
    const glm::vec2 anchorLow = anchorMin * parent->_size;
    const glm::vec2 anchorHigh = anchorMax * parent->_size;
    _rootCanvas = parent->_rootCanvas;
    _size = anchorHigh - anchorLow + sizeDelta;
    const glm::vec2 pivotLocal = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
    const glm::vec2 pivotCanvas = parent->_origin + pivotLocal * parent->_scale;
    _scale = parent->_scale * _seen.scale;
    // Steps back from the pivot, which scaling leaves in place. For a parent 1000 wide at origin 0
    // and scale 1, anchors and pivot 0.5, position 20, width 100 and local scale 2, the pivot lies
    // at 520 and the element spans 420 to 620.
    _origin = pivotCanvas - _size * pivot * _scale;
  } else {
    _rootCanvas = nullptr;
    _origin = glm::vec2(0.0f);
    _size = sizeDelta;
    _scale = _seen.scale;
    _screen = Rect{};
    // Without a root canvas there is no mapping to the screen, so the rectangle stays empty.
    return;
  }
  const glm::vec2 a = _rootCanvas->CanvasToScreen(_origin);
  const glm::vec2 b = _rootCanvas->CanvasToScreen(_origin + _size * _scale);
  // Canvas y grows upwards and screen y downwards, so the corners swap vertically; a negative
  // scale can swap them too. Sorting per axis keeps min below max.
  _screen = Rect{glm::min(a, b), glm::max(a, b)};
}

}  // namespace engine::ui
