#pragma once
/// The resolved geometry of one collider: its shape in world units (scale already applied)
/// and its offset from its object's origin. Plain data, compared to detect changes.

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine::physics {

/// Plane: the object's local xz plane (normal +y) shifted by `offset`; never part of a body.
enum class ShapeKind : std::uint8_t { Sphere, Capsule, Box, Plane };

struct ShapeDesc {
  ShapeKind kind = ShapeKind::Sphere;
  /// Sphere and capsule radius, metres.
  float radius = 0.0f;
  /// Capsule: distance between the two cap centres (total height minus two radii), metres.
  float segment = 0.0f;
  /// Capsule axis in the object's local frame: 0 = x, 1 = y, 2 = z.
  int axis = 1;
  /// Box half sizes, metres.
  glm::vec3 halfExtents{0.0f};
  /// Offset of the shape's centre from the object's origin, in the object's rotated frame, metres.
  glm::vec3 offset{0.0f};

  bool operator==(const ShapeDesc&) const = default;
};

}  // namespace engine::physics
