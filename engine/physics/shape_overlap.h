#pragma once
/// Exact intersection tests of simple convex shapes in world space (internal to engine/physics).
/// Used where only "do they touch?" matters (trigger pairs), instead of Bullet's contact
/// algorithms, which compute penetration depth and points (GJK and EPA) for the same answer.
///
/// Shapes touching at a single point (distance exactly 0) overlap. Boxes are exact boxes (Bullet
/// rounds a box's edges by its collision margin, at most 4 cm).

#include <optional>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

class btCollisionObject;

namespace engine::physics {

/// One shape placed in the world.
struct PlacedShape {
  enum class Kind { Capsule, Box, Plane };
  /// Capsule: every point within `radius` of the segment `a`–`b` (a sphere when a == b).
  /// Box: centre `a`, half sizes `half` along the columns of `axes` (unit, orthogonal).
  /// Plane: the half space below the plane through `a` with unit normal `normal`.
  Kind kind = Kind::Capsule;
  glm::vec3 a{0.0f};
  glm::vec3 b{0.0f};
  float radius = 0.0f;
  glm::mat3 axes{1.0f};
  glm::vec3 half{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

/// Whether two placed shapes share a point; nullopt for two planes (not a convex pair).
std::optional<bool> Overlap(const PlacedShape& first, const PlacedShape& second);

/// The shape of a Bullet object where it stands now, when it is a sphere, capsule, box or
/// static plane without local scaling; nullopt for anything else (compounds, empty shapes...).
std::optional<PlacedShape> PlacedShapeOf(const btCollisionObject& object);

/// Squared distance between the segments p1–q1 and p2–q2 (either may be a point).
float SegmentSegmentDistanceSquared(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2);

}  // namespace engine::physics
