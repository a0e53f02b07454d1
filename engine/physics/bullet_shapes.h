#pragma once
/// Builds the Bullet shape of a collider geometry (internal to engine/physics).

#include <memory>

#include "engine/physics/shape_desc.h"

class btCollisionShape;

namespace engine::physics {

/// The shape centred on its own origin; `desc.offset` is left to the caller's transform.
std::unique_ptr<btCollisionShape> BuildBulletShape(const ShapeDesc& desc);

/// Gives `shape`, built by BuildBulletShape for `from`, the geometry of `to` in place, without
/// allocating (a collider whose scale is tweened every frame). Spheres and boxes only, and only
/// when `to` is of the same kind; false (shape untouched) otherwise, when a new shape is needed.
/// The result is the shape BuildBulletShape(to) would make.
bool ReshapeBulletShape(btCollisionShape& shape, const ShapeDesc& from, const ShapeDesc& to);

}  // namespace engine::physics
