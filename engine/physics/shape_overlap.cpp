/*
 * Decides whether two placed shapes touch, using direct geometric tests. PlacedShapeOf turns a
 * Bullet object into world-space data and treats a sphere as a capsule whose ends coincide, so
 * three kinds cover four shapes. Overlap orders the pair by kind and picks a test: segment
 * distances for capsules, separating axes for two boxes, the lowest point against a plane. Exact
 * contact counts as touching. An empty result means that no test here covers the shape or pair,
 * which is not the same as false.
 */
#include "engine/physics/shape_overlap.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>
#include <glm/geometric.hpp>

#include "engine/physics/bullet_math.h"

namespace engine::physics {

namespace {
using Kind = PlacedShape::Kind;

// Squared lengths below this count as a point (metres squared).
constexpr float kDegenerate = 1e-12f;
// Added to the absolute rotation terms of the box test so that near-parallel edges (a cross
// product of almost zero) never separate two touching boxes by rounding.
constexpr float kParallel = 1e-6f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

/// Squared distance from a point in a box's frame to the box of half sizes `half`.
float PointBoxDistanceSquared(const glm::vec3& local, const glm::vec3& half) {
  float sum = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // Only the part beyond a face counts: with half sizes of 1, the point (3, 0, 2) gives 4 + 1 =
    // 5.
    const float out = std::fabs(local[i]) - half[i];
    if (out > 0.0f) sum += out * out;
  }
  return sum;
}

/// Whether the segment p–q (in the box's frame) passes through the box: clipped slab by slab.
bool SegmentCrossesBox(const glm::vec3& p, const glm::vec3& q, const glm::vec3& half) {
  // The fractions of p–q between enter and leave lie inside the slabs handled so far. With half
  // sizes of 1, the segment from (-2, 0, 0) to (2, 0, 0) keeps 0.25 to 0.75.
  float enter = 0.0f;
  float leave = 1.0f;
  const glm::vec3 d = q - p;
  for (int i = 0; i < 3; ++i) {
    // A segment parallel to the slab would divide by almost zero. It is either outside along its
    // whole length or not limited by this axis.
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(p[i]) > half[i]) return false;
      continue;
    }
    float t0 = (-half[i] - p[i]) / d[i];
    float t1 = (half[i] - p[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

/// Squared distance from the segment p–q (in the box's frame) to the box. Outside the box the
/// nearest points are an end of the segment and the box, or the segment and one of its edges.
float SegmentBoxDistanceSquared(const glm::vec3& p, const glm::vec3& q, const glm::vec3& half) {
  if (SegmentCrossesBox(p, q, half)) return 0.0f;
  float best = std::min(PointBoxDistanceSquared(p, half), PointBoxDistanceSquared(q, half));
  for (int axis = 0; axis < 3; ++axis) {
    const int j = (axis + 1) % 3;
    const int k = (axis + 2) % 3;
    // The two bits of corner choose the signs on the other two axes, giving the four box edges
    // parallel to axis.
    for (int corner = 0; corner < 4; ++corner) {
      glm::vec3 from(0.0f);
      from[j] = (corner & 1) ? half[j] : -half[j];
      from[k] = (corner & 2) ? half[k] : -half[k];
      glm::vec3 to = from;
      from[axis] = -half[axis];
      to[axis] = half[axis];
      best = std::min(best, SegmentSegmentDistanceSquared(p, q, from, to));
    }
  }
  return best;
}

bool CapsuleCapsule(const PlacedShape& s, const PlacedShape& t) {
  const float reach = s.radius + t.radius;
  return SegmentSegmentDistanceSquared(s.a, s.b, t.a, t.b) <= reach * reach;
}

bool CapsuleBox(const PlacedShape& capsule, const PlacedShape& box) {
  // The axes are perpendicular unit vectors, so the transpose undoes the rotation and the box
  // becomes axis-aligned around the origin.
  const glm::mat3 toLocal = glm::transpose(box.axes);
  const glm::vec3 p = toLocal * (capsule.a - box.a);
  const glm::vec3 q = toLocal * (capsule.b - box.a);
  return SegmentBoxDistanceSquared(p, q, box.half) <= capsule.radius * capsule.radius;
}

/// Separating axes of two boxes: their six face normals and the nine edge cross products.
bool BoxBox(const PlacedShape& s, const PlacedShape& t) {
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(s.axes[i], t.axes[j]);
      absR[i][j] = std::fabs(r[i][j]) + kParallel;
    }
  }
  const glm::vec3 between = t.a - s.a;
  const glm::vec3 d(glm::dot(between, s.axes[0]), glm::dot(between, s.axes[1]), glm::dot(between, s.axes[2]));
  for (int i = 0; i < 3; ++i) {
    // On its own face normal s reaches one half size, and t reaches its half sizes weighted by the
    // cosines. Two aligned boxes with half sizes of 1 reach about 2, so centres 2.5 apart on x are
    // separated.
    const float reach = s.half[i] + t.half[0] * absR[i][0] + t.half[1] * absR[i][1] + t.half[2] * absR[i][2];
    if (std::fabs(d[i]) > reach) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float reach = s.half[0] * absR[0][j] + s.half[1] * absR[1][j] + s.half[2] * absR[2][j] + t.half[j];
    if (std::fabs(d[0] * r[0][j] + d[1] * r[1][j] + d[2] * r[2][j]) > reach) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      // The axis is the cross product of edge i of s and edge j of t. Those edges are
      // perpendicular to it, so only the other two half sizes of each box count. It is not
      // normalized, as both sides of the comparison carry the same length factor.
      const float reachS = s.half[i1] * absR[i2][j] + s.half[i2] * absR[i1][j];
      const float reachT = t.half[j1] * absR[i][j2] + t.half[j2] * absR[i][j1];
      if (std::fabs(d[i2] * r[i1][j] - d[i1] * r[i2][j]) > reachS + reachT) return false;
    }
  }
  return true;
}

/// The lowest point of a capsule or box measured along the plane's normal, against the plane.
bool ReachesPlane(const PlacedShape& shape, const PlacedShape& plane) {
  const glm::vec3& n = plane.normal;
  if (shape.kind == Kind::Capsule) {
    // Distances are signed, so a capsule wholly below the plane also counts as reaching it.
    const float lowest = std::min(glm::dot(n, shape.a - plane.a), glm::dot(n, shape.b - plane.a));
    return lowest <= shape.radius;
  }
  float extent = 0.0f;
  for (int i = 0; i < 3; ++i) extent += shape.half[i] * std::fabs(glm::dot(n, shape.axes[i]));
  return glm::dot(n, shape.a - plane.a) <= extent;
}
}  // namespace

// Finds the nearest points p1 + d1·s and p2 + d2·t with s and t held in 0..1. The infinite lines
// give s, t follows from s, and if t must be clamped, s is computed again for that end. Near-zero
// lengths are treated as points, which also keeps a and e from being zero divisors.
float SegmentSegmentDistanceSquared(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                                    const glm::vec3& q2) {
  const glm::vec3 d1 = q1 - p1;
  const glm::vec3 d2 = q2 - p2;
  const glm::vec3 r = p1 - p2;
  const float a = glm::dot(d1, d1);
  const float e = glm::dot(d2, d2);
  const float f = glm::dot(d2, r);
  float s = 0.0f;
  float t = 0.0f;
  if (a <= kDegenerate && e <= kDegenerate) return glm::dot(r, r);
  if (a <= kDegenerate) {
    t = Clamp01(f / e);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kDegenerate) {
      s = Clamp01(-c / a);
    } else {
      const float b = glm::dot(d1, d2);
      const float denominator = a * e - b * b;  // >= 0; 0 for parallel segments
      // Parallel lines have no single nearest pair, so s starts at 0 and t is fitted to it.
      s = denominator > 0.0f ? Clamp01((b * f - c * e) / denominator) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        // With t fixed at 0, this projects p2 onto the first segment; the other branch does the
        // same for q2.
        s = Clamp01(-c / a);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = Clamp01((b - c) / a);
      }
    }
  }
  const glm::vec3 gap = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(gap, gap);
}

std::optional<bool> Overlap(const PlacedShape& first, const PlacedShape& second) {
  const PlacedShape* s = &first;
  const PlacedShape* t = &second;
  // Depends on the order of the enumerators. After sorting, s is a plane only when both shapes
  // are, and the switch needs no mirrored cases.
  if (s->kind > t->kind) std::swap(s, t);  // Capsule < Box < Plane
  switch (s->kind) {
    case Kind::Capsule:
      if (t->kind == Kind::Capsule) return CapsuleCapsule(*s, *t);
      if (t->kind == Kind::Box) return CapsuleBox(*s, *t);
      return ReachesPlane(*s, *t);
    case Kind::Box:
      if (t->kind == Kind::Box) return BoxBox(*s, *t);
      return ReachesPlane(*s, *t);
    case Kind::Plane:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<PlacedShape> PlacedShapeOf(const btCollisionObject& object) {
  const btCollisionShape* shape = object.getCollisionShape();
  if (!shape || shape->getLocalScaling() != btVector3(1, 1, 1)) return std::nullopt;
  const btTransform& pose = object.getWorldTransform();
  const btMatrix3x3& basis = pose.getBasis();
  PlacedShape placed;
  switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      placed.kind = Kind::Capsule;
      placed.a = placed.b = ToGlm(pose.getOrigin());
      placed.radius = static_cast<const btSphereShape*>(shape)->getRadius();
      return placed;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* capsule = static_cast<const btCapsuleShape*>(shape);
      // The half height excludes the caps, so a and b become the cap centres.
      const btVector3 along = basis.getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
      placed.kind = Kind::Capsule;
      placed.a = ToGlm(pose.getOrigin() - along);
      placed.b = ToGlm(pose.getOrigin() + along);
      placed.radius = capsule->getRadius();
      return placed;
    }
    case BOX_SHAPE_PROXYTYPE:
      placed.kind = Kind::Box;
      placed.a = ToGlm(pose.getOrigin());
      // Bullet keeps box half sizes reduced by the collision margin; this getter adds it back.
      placed.half = ToGlm(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
      for (int i = 0; i < 3; ++i) placed.axes[i] = ToGlm(basis.getColumn(i));
      return placed;
    case STATIC_PLANE_PROXYTYPE: {
      const auto* plane = static_cast<const btStaticPlaneShape*>(shape);
      const btVector3& normal = plane->getPlaneNormal();
      placed.kind = Kind::Plane;
      placed.normal = glm::normalize(ToGlm(basis * normal));
      // Normal times constant is a point on the plane, so it takes the full pose, while the normal
      // above takes only the rotation.
      placed.a = ToGlm(pose(normal * plane->getPlaneConstant()));
      return placed;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace engine::physics
