/*
 * Works out which part of an element's screen rectangle an image shows, from its public fill
 * settings and the clamped `_fillAmount`. Results are computed on each call, so they follow the
 * current layout.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// NaN needs its own test because std::clamp would pass it through.
void Image::SetFillAmount(float amount) { _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

Rect Image::FilledRect() const {
  const RectTransform* rect = rectTransform();
  if (!rect) return Rect{};
  Rect r = rect->screenRect();
  if (type != ImageType::Filled) return r;
  // Screen y grows downwards: the bottom edge is max.y.
  switch (fillMethod) {
    case FillMethod::Horizontal:
      if (fillOrigin == 1) {
        // With x from 100 to 300 and an amount of 0.25, the left edge moves to 250.
        r.min.x = r.max.x - r.width() * _fillAmount;
      } else {
        r.max.x = r.min.x + r.width() * _fillAmount;
      }
      break;
    case FillMethod::Vertical:
      if (fillOrigin == 1) {
        r.max.y = r.min.y + r.height() * _fillAmount;
      } else {
        r.min.y = r.max.y - r.height() * _fillAmount;
      }
      break;
    case FillMethod::Radial360:
      break;
  }
  return r;
}

RadialFill Image::radialFill() const {
  static constexpr float kStart[] = {180.0f, 90.0f, 0.0f, 270.0f};  // bottom, right, top, left
  // Keeps the index inside the four entries of kStart.
  const int origin = fillOrigin >= 0 && fillOrigin < 4 ? fillOrigin : 0;
  const float sweep = 360.0f * _fillAmount;
  return RadialFill{kStart[origin], fillClockwise ? sweep : -sweep};
}

}  // namespace engine::ui
