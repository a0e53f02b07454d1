/*
 * Maps the screen to canvas units and gathers a canvas's visible graphics. Scale factor and size
 * are cached: their getters and both conversions first call Refresh(), which recomputes only when
 * the screen size or the scaler has changed. CollectDrawList refreshes the root rectangle and then
 * walks down, carrying the group state and refreshing each child from its already current parent.
 * While enabled, the canvas is registered with the EventSystem.
 */
#include "engine/ui/canvas.h"

#include <cmath>
#include <string>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

namespace {

// The finite test is needed because infinity would pass `> 0`.
bool Positive(float value) { return std::isfinite(value) && value > 0.0f; }

void CollectUnder(const RectTransform& node, const GroupState& inherited, std::vector<DrawItem>& out) {
  const GroupState state = ApplyGroup(inherited, node.group());
  // A disabled graphic is left out, but its children are still visited; an inactive child drops
  // its whole subtree.
  if (const Graphic* graphic = node.graphic(); graphic && graphic->enabled()) {
    out.push_back(DrawItem{graphic, node.cachedScreenRect(), graphic->color.a * state.alpha});
  }
  const std::vector<GameObject*>& children = node.gameObject().children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (!children[i]->activeInHierarchy()) continue;
    const RectTransform* rect = node.childRect(i);
    if (!rect || rect->ownCanvas()) continue;  // not laid out, or a canvas of its own
    rect->RefreshUnder(&node);
    CollectUnder(*rect, state, out);
  }
}

}  // namespace

float ScaleFactorFor(const CanvasScaler& scaler, const glm::vec2& screenSize) {
  if (scaler.uiScaleMode == ScaleMode::ConstantPixelSize) return scaler.scaleFactor;
  const glm::vec2 ratio = screenSize / scaler.referenceResolution;
  switch (scaler.screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(ratio.x, ratio.y);
    case ScreenMatchMode::Shrink:
      return std::max(ratio.x, ratio.y);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blending logarithms treats doubling and halving alike: ratios 2 and 0.5 at a match of 0.5 give
  // 1, where a plain average would give 1.25.
  const float logWidth = std::log2(ratio.x);
  const float logHeight = std::log2(ratio.y);
  return std::exp2(logWidth + (logHeight - logWidth) * scaler.matchWidthOrHeight);
}

void Canvas::SetScaler(const CanvasScaler& scaler) {
  // All checks come before the assignment, so a throw leaves the old scaler in place. Refresh()
  // divides by the resulting factor, which is why zero is refused.
  if (!Positive(scaler.referenceResolution.x))
    throw ArgumentOutOfRange("referenceResolution.x", "must be finite and positive");
  if (!Positive(scaler.referenceResolution.y))
    throw ArgumentOutOfRange("referenceResolution.y", "must be finite and positive");
  if (!Positive(scaler.scaleFactor)) throw ArgumentOutOfRange("scaleFactor", "must be finite and positive");
  // Written as a negated range so that NaN is refused too.
  if (!(scaler.matchWidthOrHeight >= 0.0f && scaler.matchWidthOrHeight <= 1.0f))
    throw ArgumentOutOfRange("matchWidthOrHeight",
                             "must be within 0..1, got " + std::to_string(scaler.matchWidthOrHeight));
  // No cache is cleared here; the next Refresh() sees the difference from _seenScaler.
  _scaler = scaler;
}

const platform::Screen& Canvas::screen() const {
  if (!_screenSystem) _screenSystem = &world().Get<platform::Screen>();
  return *_screenSystem;
}

void Canvas::Refresh() const {
  const platform::Screen& s = screen();
  const glm::ivec2 screenSize(s.width(), s.height());
  if (screenSize == _seenScreen && _scaler == _seenScaler) return;
  _seenScreen = screenSize;
  _seenScaler = _scaler;
  _scaleFactor = ScaleFactorFor(_scaler, glm::vec2(screenSize));
  _size = glm::vec2(screenSize) / _scaleFactor;
  // The stamp moves only inside Refresh(), so a reader of stamp() must refresh first to notice a
  // new screen size.
  ++_stamp;
}

float Canvas::scaleFactor() const {
  Refresh();
  return _scaleFactor;
}

glm::vec2 Canvas::size() const {
  Refresh();
  return _size;
}

glm::vec2 Canvas::CanvasToScreen(const glm::vec2& canvasPoint) const {
  Refresh();
  // On a screen 1000 pixels high with factor 2, canvas point (100, 50) becomes (200, 900). The
  // flip uses the height seen by Refresh().
  return glm::vec2(canvasPoint.x * _scaleFactor, static_cast<float>(_seenScreen.y) - canvasPoint.y * _scaleFactor);
}

glm::vec2 Canvas::ScreenToCanvas(const glm::vec2& screenPoint) const {
  Refresh();
  return glm::vec2(screenPoint.x, static_cast<float>(_seenScreen.y) - screenPoint.y) / _scaleFactor;
}

void Canvas::CollectDrawList(std::vector<DrawItem>& out) const {
  const RectTransform* root = rectTransform();
  if (!root || !isActiveAndEnabled()) return;
  root->Refresh();
  CollectUnder(*root, GroupState{}, out);
}

void Canvas::OnEnable() { world().Get<EventSystem>().Register(*this); }

void Canvas::OnDisable() {
  // A missing EventSystem is accepted here, so a canvas can still be disabled after it has gone.
  if (EventSystem* events = world().TryGet<EventSystem>()) events->Unregister(*this);
}

void Canvas::Link(RectTransform& rect) { FillSlot(rect._canvas, this); }
void Canvas::Unlink(RectTransform& rect) { ClearSlot(rect._canvas, this); }

}  // namespace engine::ui
