#pragma once
/// `engine::physics::Collider`: base of the shapes that take part in physics (SphereCollider,
/// CapsuleCollider, BoxCollider).
///
/// A collider joins physics in OnEnable and leaves it in OnDisable (deactivating its object
/// or disabling the component); its Bullet objects stay until it is destroyed, so enabling it
/// again allocates nothing. Its body is the nearest enabled Rigidbody on its own object or
/// an ancestor (`attachedRigidbody()`); without one it is static. Non-trigger colliders form
/// their body's shape; a trigger is its own contact-free sensor that follows its object.
/// Its layer is its object's layer (a body's solid shape uses the body object's layer).
/// Contacts that a collider had when it left physics end silently: no Exit is reported.
/// Shape sizes are in metres before scale; the object's lossy scale applies on top.

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/physics/shape_desc.h"

namespace engine::physics {

class PhysicsWorld;
class PhysicsScene;
class Rigidbody;

/// Surface response of a collider. Two touching surfaces combine by product.
struct PhysicsMaterial {
  /// Coulomb friction coefficient, >= 0.
  float friction = 0.6f;
  /// Restitution 0 (no bounce) .. 1 (elastic).
  float bounciness = 0.0f;
};

class Collider : public Component {
 public:
  bool isTrigger() const { return _isTrigger; }
  /// A trigger reports overlaps and never blocks. Changing it while in physics ends the
  /// collider's current contacts silently; they begin anew from the next step.
  void SetTrigger(bool trigger);

  /// Offset of the shape's centre in the object's local frame (scaled with the object).
  const glm::vec3& center() const { return _center; }
  void SetCenter(const glm::vec3& center);

  const PhysicsMaterial& material() const { return _material; }
  /// Throws ArgumentOutOfRange for negative friction or bounciness outside 0..1.
  void SetMaterial(const PhysicsMaterial& material);

  /// The body this collider belongs to, or nullptr for a static collider (or while not in physics).
  Rigidbody* attachedRigidbody() const;
  int layer() const;
  /// True while the collider takes part in physics (enabled on an active object).
  bool inPhysics() const;

  /// This collider's geometry for the given world scale of its object.
  virtual ShapeDesc Describe(const glm::vec3& lossyScale) const = 0;

 protected:
  Collider() = default;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() final;
  /// Derived setters call this after changing the geometry.
  void GeometryChanged();

 private:
  friend class PhysicsWorld;
  friend class PhysicsScene;

  PhysicsWorld* _physics = nullptr;
  int _slot = -1;
  glm::vec3 _center{0.0f};
  PhysicsMaterial _material;
  bool _isTrigger = false;
};

}  // namespace engine::physics
