#pragma once
/// An infinite static plane through `center()` whose normal is the object's local up axis (+y),
/// for the pitch. Scale moves the centre with the object but never tilts or bounds the plane.
///
/// A plane is always static: it never joins a Rigidbody's shape (attachedRigidbody() stays null
/// even under a body) and follows its object's Transform like any static collider. Everything
/// below the plane is inside it: a body that falls through is pushed back up.

#include "engine/physics/collider.h"

namespace engine::physics {

class PlaneCollider : public Collider {
 public:
  PlaneCollider() = default;

  ShapeDesc Describe(const glm::vec3& lossyScale) const override;
};

}  // namespace engine::physics
