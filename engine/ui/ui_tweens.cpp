/*
 * Builds float tweens from a member to read and a setter to write, so every step passes through
 * the setter's clamping.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/tween/value_tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace engine::ui {

tween::Tween DoFillAmount(Image& image, float to, float duration) {
  return tween::DoFloat<&Image::fillAmount, &Image::SetFillAmount>(image, to, duration);
}

tween::Tween DoFade(CanvasGroup& group, float to, float duration) {
  return tween::DoFloat<&CanvasGroup::alpha, &CanvasGroup::SetAlpha>(group, to, duration);
}

}  // namespace engine::ui
