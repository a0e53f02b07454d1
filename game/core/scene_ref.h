#pragma once
/// `SceneRef`: reads a scene reference that must be set, failing at first use with a
/// MissingObject naming the field and its owner ("bPlay of MenuHome") when it is unset or its
/// target was destroyed.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/error.h"
#include "engine/core/ref.h"

namespace Korvath {

template <class T>
T& SceneRef(const engine::Ref<T>& ref, const engine::Component& owner, std::string_view field) {
  T* target = ref.Get();
  if (!target) throw engine::MissingObject(std::string(field) + " of " + owner.name());
  return *target;
}

}  // namespace Korvath
