#pragma once
/// Builds the Bullet shape of a collider geometry (internal to engine/physics).

#include <memory>

#include "engine/physics/shape_desc.h"

class btCollisionShape;

namespace engine::physics {

/// The shape centred on its own origin; `desc.offset` is left to the caller's transform.
std::unique_ptr<btCollisionShape> BuildBulletShape(const ShapeDesc& desc);

}  // namespace engine::physics
