/*
 * Turns a ShapeDesc into a Bullet shape, or rewrites an existing one in place. A caller tries
 * ReshapeBulletShape first and builds anew when it returns false; both paths must give equal
 * geometry.
 */
#include "engine/physics/bullet_shapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>

#include "engine/physics/bullet_math.h"

namespace engine::physics {

std::unique_ptr<btCollisionShape> BuildBulletShape(const ShapeDesc& desc) {
  switch (desc.kind) {
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(desc.radius);
    case ShapeKind::Capsule:
      if (desc.axis == 0) return std::make_unique<btCapsuleShapeX>(desc.radius, desc.segment);
      if (desc.axis == 2) return std::make_unique<btCapsuleShapeZ>(desc.radius, desc.segment);
      // Any axis other than 0 or 2 gets Bullet's default capsule, along y.
      return std::make_unique<btCapsuleShape>(desc.radius, desc.segment);
    case ShapeKind::Box:
      // Bullet keeps the full size and shrinks the rounding margin to fit small boxes.
      return std::make_unique<btBoxShape>(ToBullet(desc.halfExtents));
    case ShapeKind::Plane:
      return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f);
  }
  return nullptr;
}

bool ReshapeBulletShape(btCollisionShape& shape, const ShapeDesc& from, const ShapeDesc& to) {
  if (from.kind != to.kind) return false;
  switch (to.kind) {
    case ShapeKind::Sphere:
      static_cast<btSphereShape&>(shape).setUnscaledRadius(to.radius);
      return true;
    case ShapeKind::Box: {
      // As the constructor: full size kept, the default margin shrunk to fit a small box.
      auto& box = static_cast<btBoxShape&>(shape);
      // Reset first, because setSafeMargin only ever shrinks the margin and a box that was once
      // small would keep its small one. For half extents of 0.1 the margin starts at 0.04, leaving
      // 0.06 inside; setSafeMargin then lowers it to 0.01 and the inside grows to 0.09.
      box.setMargin(CONVEX_DISTANCE_MARGIN);
      const btVector3 half = ToBullet(to.halfExtents);
      box.setImplicitShapeDimensions(half - btVector3(box.getMargin(), box.getMargin(), box.getMargin()));
      box.setSafeMargin(half);
      return true;
    }
    case ShapeKind::Capsule:
    case ShapeKind::Plane:
      return false;
  }
  return false;
}

}  // namespace engine::physics
