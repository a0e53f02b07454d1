#pragma once
/// How the engine sets up Bullet's broadphase (internal to engine/physics; the benchmark's raw
/// Bullet scene uses it too, so that both do the same work).
///
/// Bullet refinds a moving object's overlaps, walking both of its bounding-volume trees,
/// whenever the object leaves its stored bounds, which by default are only 5 cm larger than
/// the object: a character or a 7 m detection zone running across the pitch did so at every
/// step. Stretching the stored bounds ahead of the motion by half the object's size (Bullet's
/// velocity prediction) makes that every few steps; the extra pairs it keeps are near misses
/// that the narrow phase (or a trigger's shape test) rejects. Contacts are unchanged.

#include <memory>

class btDbvtBroadphase;
class btEmptyShape;

namespace engine::physics {

/// Share of an object's half size that its stored broadphase bounds reach ahead of its motion.
inline constexpr float kBoundsPrediction = 0.5f;

void ConfigureBroadphase(btDbvtBroadphase& broadphase);

/// The shape of a body with nothing solid: no geometry and fixed bounds (a tiny box far below
/// the pitch), so that moving the body never moves it in the broadphase, where it pairs with
/// nothing anyway.
std::unique_ptr<btEmptyShape> MakeShapelessBodyShape();

}  // namespace engine::physics
