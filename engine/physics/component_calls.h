#pragma once
/// Calls a component's trigger and collision callbacks, which are protected: the physics
/// contact delivery is their only caller.

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {

class ComponentCalls {
 public:
  /// isActiveAndEnabled() for a component of `object`, without the call.
  static bool Listening(const Component& c, const GameObject& object) {
    return c._enabled && !c._destroyed && object.activeInHierarchy();
  }
  static void TriggerEnter(Component& c, physics::Collider& other) { c.OnTriggerEnter(other); }
  static void TriggerStay(Component& c, physics::Collider& other) { c.OnTriggerStay(other); }
  static void TriggerExit(Component& c, physics::Collider& other) { c.OnTriggerExit(other); }
  static void CollisionEnter(Component& c, const physics::Collision& collision) { c.OnCollisionEnter(collision); }
  static void CollisionExit(Component& c, const physics::Collision& collision) { c.OnCollisionExit(collision); }
};

}  // namespace engine
