#pragma once
/// Tweens on plain values. `TweenManager::To(getter, setter, end, duration)` drives any
/// float or vec3; DoFloat drives a float member (or a getter/setter pair) of a scene object and
/// is targeted at that object, so the tween stops (silently) once the object is destroyed.

#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

namespace engine::tween {

/// Tweens `object.*member` to `endValue` over `duration` seconds.
template <class T>
requires std::is_base_of_v<Object, T> Tween DoFloat(T& object, float T::*member, float endValue, float duration) {
  T* self = &object;
  return object.world()
      .template Get<TweenManager>()
      .To([self, member] { return self->*member; }, [self, member](float value) { self->*member = value; }, endValue,
          duration)
      .SetTarget(Ref<Object>(static_cast<Object&>(object)));
}

/// Tweens a float property of `object`, read with `Getter` and written with `Setter` (member
/// functions, for values kept behind accessors such as a clamped fill amount):
/// `DoFloat<&Image::fillAmount, &Image::SetFillAmount>(image, 1.0f, 0.5f)`. The accessors are
/// template arguments so that the tween's callables hold one pointer and allocate nothing.
template <auto Getter, auto Setter, class T>
requires std::is_base_of_v<Object, T> Tween DoFloat(T& object, float endValue, float duration) {
  T* self = &object;
  return object.world()
      .template Get<TweenManager>()
      .To([self] { return (self->*Getter)(); }, [self](float value) { (self->*Setter)(value); }, endValue, duration)
      .SetTarget(Ref<Object>(static_cast<Object&>(object)));
}

}  // namespace engine::tween
