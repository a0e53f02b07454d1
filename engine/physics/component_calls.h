#pragma once
/// Calls a component's trigger and collision callbacks, which are protected: the physics
/// contact delivery is their only caller.

#include "engine/core/component.h"

namespace engine {

class ComponentCalls {
 public:
  /// False for components whose type declares none of the contact callbacks.
  static bool HearsContacts(const Component& c) { return c._hearsContacts; }
  static void TriggerEnter(Component& c, physics::Collider& other) { c.OnTriggerEnter(other); }
  static void TriggerStay(Component& c, physics::Collider& other) { c.OnTriggerStay(other); }
  static void TriggerExit(Component& c, physics::Collider& other) { c.OnTriggerExit(other); }
  static void CollisionEnter(Component& c, const physics::Collision& collision) { c.OnCollisionEnter(collision); }
  static void CollisionExit(Component& c, const physics::Collision& collision) { c.OnCollisionExit(collision); }
};

}  // namespace engine
