#pragma once
/// `ui::RectTransform`: the layout of a UI object, the way the usual engines lay out widgets.
///
/// Layout inputs are in canvas units (pixels of the canvas's reference resolution), with the
/// origin at the bottom-left of the parent's rectangle and y upwards:
/// - `anchorMin`/`anchorMax` (0..1 of the parent's rectangle) place the anchor box; equal
///   anchors pin the element to one point, spread anchors stretch it with the parent;
/// - `sizeDelta` is the size beyond the anchor box (the whole size for pinned anchors);
/// - `pivot` (0..1 of the element's own rectangle) is the point that `anchoredPosition`
///   places, relative to the same fraction of the anchor box, and the point that scales;
/// - the object's Transform local scale (x, y) scales the element and its children around
///   the pivot. Transform position and rotation are not used by UI layout.
///
/// Every UI object sits under a Canvas object and carries a RectTransform; the canvas object's
/// own rectangle is the whole screen. A subtree hung under an object without a RectTransform is
/// not laid out (empty rectangles), drawn or hit.
///
/// The computed rectangle is cached. Reading it checks, cheaply, whether anything it depends on
/// changed (own fields, local scale, parent, the parent's rectangle, the screen size or the
/// canvas scaler) and recomputes only then; nothing needs to be marked dirty.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/rect.h"

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class PointerTarget;

class RectTransform final : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  /// Distance of the bottom-left corner from the bottom-left anchor (canvas units).
  glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  /// Distance of the top-right corner from the top-right anchor (canvas units).
  glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
  /// Moves the bottom-left corner; the top-right corner stays.
  void SetOffsetMin(const glm::vec2& offset);
  /// Moves the top-right corner; the bottom-left corner stays.
  void SetOffsetMax(const glm::vec2& offset);
  /// Stretches over the whole parent (anchors 0..1, no offsets).
  void Stretch();

  /// Size in canvas units, before any scale.
  glm::vec2 size() const;
  /// The element's rectangle in screen pixels (scale included).
  Rect screenRect() const;
  /// Screen pixels per canvas unit along x and y for this element (canvas scale × local scales).
  glm::vec2 screenScale() const;
  /// Whether a screen point lies inside screenRect().
  bool Contains(const glm::vec2& screenPoint) const { return screenRect().Contains(screenPoint); }

  /// The canvas this element is laid out in (nullptr when it is under none).
  const Canvas* canvas() const;
  /// The RectTransform of the parent object, or nullptr.
  RectTransform* parentRect() const;
  /// The RectTransform of the object's child number `index` (nullptr when it has none). Cached
  /// per child, so tree walks need not search components.
  const RectTransform* childRect(std::size_t index) const;
  /// The UI components on this object (set when they awake; at most one of each).
  Graphic* graphic() const { return _graphic; }
  CanvasGroup* group() const { return _group; }
  PointerTarget* pointerTarget() const { return _target; }
  /// The Canvas on this object, when this object is a canvas root.
  Canvas* ownCanvas() const { return _canvas; }

  /// Brings the cached rectangle up to date when its parent's rectangle is `parent` (already
  /// fresh). For tree walks that go from the canvas down.
  void RefreshUnder(const RectTransform* parent) const;
  /// Brings the cached rectangle (and those of its ancestors) up to date.
  void Refresh() const;
  /// The screen rectangle as of the last refresh, for tree walks that just refreshed it.
  const Rect& cachedScreenRect() const { return _screen; }

 private:
  friend class Graphic;
  friend class CanvasGroup;
  friend class PointerTarget;
  friend class Canvas;

  struct Inputs {
    glm::vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, anchoredPosition{0.0f}, sizeDelta{0.0f};
    glm::vec2 scale{0.0f};
    ObjectId parent;                // parent RectTransform, or the Canvas for a canvas root
    std::uint64_t parentStamp = 0;  // the parent's stamp when this was computed
    bool operator==(const Inputs&) const = default;
  };

  Inputs CurrentInputs(const RectTransform* parent) const;
  void Compute(const RectTransform* parent) const;

  // Cache: the rectangle in canvas units (origin = image of the bottom-left corner, y up).
  mutable Inputs _seen;
  mutable std::uint64_t _stamp = 1;  // bumped on every recomputation
  mutable glm::vec2 _origin{0.0f};
  mutable glm::vec2 _size{0.0f};
  mutable glm::vec2 _scale{1.0f};
  mutable Rect _screen;
  mutable const Canvas* _rootCanvas = nullptr;
  mutable ObjectId _parentObject;
  mutable Ref<RectTransform> _parentRect;
  struct ChildSlot {
    ObjectId object;
    Ref<RectTransform> rect;
  };
  mutable std::vector<ChildSlot> _childRects;  // grows with the children; no allocation after

  Graphic* _graphic = nullptr;
  CanvasGroup* _group = nullptr;
  PointerTarget* _target = nullptr;
  Canvas* _canvas = nullptr;
};

}  // namespace engine::ui
