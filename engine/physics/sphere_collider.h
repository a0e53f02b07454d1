#pragma once
/// A sphere around `center()`. Scale: the radius grows with the largest axis of the lossy scale.

#include "engine/physics/collider.h"

namespace engine::physics {

class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius) { SetRadius(radius); }

  float radius() const { return _radius; }
  /// Metres, >= 0 (ArgumentOutOfRange otherwise).
  void SetRadius(float radius);

  ShapeDesc Describe(const glm::vec3& lossyScale) const override;

 private:
  float _radius = 0.5f;
};

}  // namespace engine::physics
