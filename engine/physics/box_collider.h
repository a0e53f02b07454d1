#pragma once
/// An axis-aligned (in the object's frame) box of full `size()` around `center()`, scaled per axis.

#include <glm/vec3.hpp>

#include "engine/physics/collider.h"

namespace engine::physics {

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(const glm::vec3& size) { SetSize(size); }

  const glm::vec3& size() const { return _size; }
  /// Full edge lengths in metres, each >= 0 (ArgumentOutOfRange otherwise).
  void SetSize(const glm::vec3& size);

  ShapeDesc Describe(const glm::vec3& lossyScale) const override;

 private:
  glm::vec3 _size{1.0f};
};

}  // namespace engine::physics
