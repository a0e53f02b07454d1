#pragma once
/// A capsule around `center()` along local axis `direction()` (0 = x, 1 = y, 2 = z).
/// `height()` is the total length including both caps; below two radii it is a sphere.
/// Scale: the height follows the axis' scale, the radius the larger of the other two.

#include "engine/physics/collider.h"

namespace engine::physics {

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height, int direction = 1);

  float radius() const { return _radius; }
  float height() const { return _height; }
  int direction() const { return _direction; }
  /// Metres, >= 0 (ArgumentOutOfRange otherwise).
  void SetRadius(float radius);
  void SetHeight(float height);
  /// 0, 1 or 2 (ArgumentOutOfRange otherwise).
  void SetDirection(int axis);

  ShapeDesc Describe(const glm::vec3& lossyScale) const override;

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
  int _direction = 1;
};

}  // namespace engine::physics
