#pragma once
/// Tween shortcuts for widgets. Each tween is targeted at the widget component, so
/// `TweenManager::Kill(widget)` stops it and destroying the widget kills it before any write.
/// Durations are seconds (finite, >= 0; else ArgumentOutOfRange).

#include "engine/tween/tween.h"

namespace engine::ui {

class CanvasGroup;
class Image;

/// Fill amount of `image` to `to` (clamped to 0..1 as it is written).
tween::Tween DoFillAmount(Image& image, float to, float duration);
/// Opacity of `group` to `to` (clamped to 0..1 as it is written).
tween::Tween DoFade(CanvasGroup& group, float to, float duration);

}  // namespace engine::ui
