#pragma once
/// The project's physics layers: which layer each kind of scene object sits on and which
/// layers pair with which (docs/ARCHITECTURE.md, "Physics layers"). A pair the plan leaves out
/// never reaches Bullet's narrow phase, so each detection zone pairs only with the objects its
/// listeners handle. Layers not named here (0..7, 19..31) are open: they pair with each other
/// and with the solid planned layers (ground, characters, ball, goals, keepers, walls).
///
/// A World uses the plan once its scene calls `ApplyLayerPlan`; until then every layer pairs
/// with every other (the engine default, which tests rely on).

#include "engine/physics/layer_matrix.h"

namespace engine::physics {

class PhysicsWorld;

namespace layers {
inline constexpr int kDefault = 0;
/// The pitch (a PlaneCollider) and other ground surfaces. Field characters run with their
/// height frozen and never touch it, so it carries only the ball (and open layers).
inline constexpr int kGround = 8;
/// Field characters' own bodies (tag "Character").
inline constexpr int kCharacters = 9;
/// The ball's body: its solid collider and the trigger the zones see (tag "Ball").
inline constexpr int kBall = 10;
/// Goal frames (tag "Goal"), solid and static.
inline constexpr int kGoals = 11;
/// Goalkeepers' kinematic bodies.
inline constexpr int kKeepers = 12;
/// Characters' "InContact" zones: ball, characters, projectiles.
inline constexpr int kContactZones = 13;
/// Characters' "InRange" zones: ball, goals, characters.
inline constexpr int kRangeZones = 14;
/// Goals' "InCage" zones: the ball only.
inline constexpr int kCageZones = 15;
/// Spell projectiles (tag "Projectile"): seen by contact zones only, they push nothing.
inline constexpr int kProjectiles = 16;
/// Arena walls and spell walls (fire, ice), solid and static.
inline constexpr int kWalls = 17;
/// The start scene's display copies: pair with nothing.
inline constexpr int kLineUp = 18;
}  // namespace layers

/// The layer matrix of the plan.
LayerMatrix LayerPlan();

/// Sets `physics`' layer matrix to the plan (one refilter).
void ApplyLayerPlan(PhysicsWorld& physics);

}  // namespace engine::physics
