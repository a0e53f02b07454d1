#include "engine/ui/ui_tweens.h"

#include "engine/tween/value_tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace engine::ui {

tween::Tween DoFillAmount(Image& image, float to, float duration) {
  return tween::DoFloat(image, &Image::fillAmount, &Image::SetFillAmount, to, duration);
}

tween::Tween DoFade(CanvasGroup& group, float to, float duration) {
  return tween::DoFloat(group, &CanvasGroup::alpha, &CanvasGroup::SetAlpha, to, duration);
}

}  // namespace engine::ui
