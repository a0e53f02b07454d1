/*
 * Holds a collider's settings and forwards its life cycle and changes to PhysicsWorld. Setters
 * store the value first and then call GeometryChanged, so the physics side reads the new state.
 */
#include "engine/physics/collider.h"

#include <cmath>
#include <string>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics {

void Collider::SetTrigger(bool trigger) {
  // An unchanged value returns early, so current contacts are not ended for nothing.
  if (_isTrigger == trigger) return;
  _isTrigger = trigger;
  GeometryChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
  _center = center;
  GeometryChanged();
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
  if (!std::isfinite(material.friction) || material.friction < 0.0f) {
    throw ArgumentOutOfRange("material.friction", "must be finite and >= 0, got " + std::to_string(material.friction));
  }
  // The negated range also refuses NaN, which fails both comparisons. Both checks come before the
  // store, so a throw keeps the old material.
  if (!(material.bounciness >= 0.0f && material.bounciness <= 1.0f)) {
    throw ArgumentOutOfRange("material.bounciness", "must be 0..1, got " + std::to_string(material.bounciness));
  }
  _material = material;
  GeometryChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return _physics ? _physics->AttachedBody(*this) : nullptr; }

int Collider::layer() const { return gameObject().layer(); }

bool Collider::inPhysics() const { return _physics && _physics->InPhysics(*this); }

void Collider::OnEnable() { world().Get<PhysicsWorld>().Enable(*this); }

void Collider::OnDisable() {
  if (_physics) _physics->Disable(*this);
}

void Collider::OnDestroy() {
  if (_physics) _physics->Release(*this);
}

void Collider::GeometryChanged() {
  // Without a physics world the setters just store their values.
  if (_physics) _physics->GeometryChanged(*this);
}

}  // namespace engine::physics
