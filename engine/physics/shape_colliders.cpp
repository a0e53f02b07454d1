/*
 * Checks and stores the dimensions of sphere, capsule and box colliders, and describes these and
 * the plane as a ShapeDesc in world units. The setters validate before they store, so a rejected
 * value leaves the collider as it was, and they call GeometryChanged last. In Describe, sizes use
 * the absolute scale while the offset uses the signed one, so a mirrored object moves its centre
 * to the other side without getting negative sizes.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/error.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/sphere_collider.h"

namespace engine::physics {

namespace {
void CheckLength(float value, const char* argument) {
  if (!std::isfinite(value) || value < 0.0f) {
    throw ArgumentOutOfRange(argument, "must be finite and >= 0, got " + std::to_string(value));
  }
}

glm::vec3 Abs(const glm::vec3& v) { return glm::vec3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }
}  // namespace

// ---- sphere ------------------------------------------------------------------------------

void SphereCollider::SetRadius(float radius) {
  CheckLength(radius, "radius");
  _radius = radius;
  GeometryChanged();
}

ShapeDesc SphereCollider::Describe(const glm::vec3& lossyScale) const {
  const glm::vec3 s = Abs(lossyScale);
  ShapeDesc desc;
  desc.kind = ShapeKind::Sphere;
  // A sphere has one radius, so the largest axis scale wins: radius 0.5 under scale (1, -3, 2)
  // gives 1.5.
  desc.radius = _radius * std::max({s.x, s.y, s.z});
  desc.offset = center() * lossyScale;
  return desc;
}

// ---- capsule -----------------------------------------------------------------------------

CapsuleCollider::CapsuleCollider(float radius, float height, int direction) {
  SetRadius(radius);
  SetHeight(height);
  SetDirection(direction);
}

void CapsuleCollider::SetRadius(float radius) {
  CheckLength(radius, "radius");
  _radius = radius;
  GeometryChanged();
}

void CapsuleCollider::SetHeight(float height) {
  CheckLength(height, "height");
  _height = height;
  GeometryChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) throw ArgumentOutOfRange("direction", "must be 0, 1 or 2, got " + std::to_string(axis));
  _direction = axis;
  GeometryChanged();
}

ShapeDesc CapsuleCollider::Describe(const glm::vec3& lossyScale) const {
  const glm::vec3 s = Abs(lossyScale);
  const float along = s[_direction];
  // The modulo picks the two axes across the capsule: for direction 1 they are 2 and 0.
  const float across = std::max(s[(_direction + 1) % 3], s[(_direction + 2) % 3]);
  ShapeDesc desc;
  desc.kind = ShapeKind::Capsule;
  desc.axis = _direction;
  desc.radius = _radius * across;
  // Height 2 with radius 0.5 at scale 1 leaves a segment of 1. Height 1 with radius 1 would give
  // -1, so it is held at 0 and the capsule becomes a sphere.
  desc.segment = std::max(0.0f, _height * along - 2.0f * desc.radius);
  desc.offset = center() * lossyScale;
  return desc;
}

// ---- box ---------------------------------------------------------------------------------

void BoxCollider::SetSize(const glm::vec3& size) {
  CheckLength(size.x, "size.x");
  CheckLength(size.y, "size.y");
  CheckLength(size.z, "size.z");
  _size = size;
  GeometryChanged();
}

ShapeDesc BoxCollider::Describe(const glm::vec3& lossyScale) const {
  ShapeDesc desc;
  desc.kind = ShapeKind::Box;
  desc.halfExtents = 0.5f * _size * Abs(lossyScale);
  desc.offset = center() * lossyScale;
  return desc;
}

// ---- plane -------------------------------------------------------------------------------

ShapeDesc PlaneCollider::Describe(const glm::vec3& lossyScale) const {
  ShapeDesc desc;
  desc.kind = ShapeKind::Plane;
  // The size fields keep their defaults, so two plane descriptions differ only by their offsets.
  desc.offset = center() * lossyScale;
  return desc;
}

}  // namespace engine::physics
