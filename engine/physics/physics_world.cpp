/*
 * Stores a world's gravity and layer matrix and hands the rest of the work to a PhysicsScene. The
 * setters store the new value here first and then tell the scene. Queries, counts and the enable,
 * disable and release calls go straight through, and each fixed step advances the scene by the
 * same constant time.
 */
#include "engine/physics/physics_world.h"

#include "engine/physics/physics_scene.h"
#include "engine/time/time.h"

namespace engine::physics {

// The scene is built in the constructor body, after the members are initialized, so _gravity
// already holds its default when it is passed on.
PhysicsWorld::PhysicsWorld(World& world) : _world(world) { _scene = std::make_unique<PhysicsScene>(*this, _gravity); }

// Defined here because unique_ptr needs the complete PhysicsScene to delete it, and the header
// only forward-declares that type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  _gravity = gravity;
  _scene->SetGravity(gravity);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  // An unchanged pair skips the refilter. The range tests keep a bad index from returning early,
  // so it still reaches Set instead of being passed over in silence.
  if (_layers.Collide(a, b) == collide && a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount) return;
  _layers.Set(a, b, collide);
  _scene->Refilter();
}

void PhysicsWorld::SetLayerMatrix(const LayerMatrix& matrix) {
  _layers = matrix;
  _scene->Refilter();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                LayerMask layerMask, TriggerQuery triggers) {
  return _scene->Raycast(origin, direction, maxDistance, layerMask, triggers);
}

std::size_t PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, LayerMask layerMask,
                                        std::vector<Collider*>& out, TriggerQuery triggers) {
  return _scene->OverlapSphere(center, radius, layerMask, out, triggers);
}

void PhysicsWorld::SyncTransforms() { _scene->SyncForQuery(); }

std::size_t PhysicsWorld::colliderCount() const { return _scene->colliderCount(); }
std::size_t PhysicsWorld::bodyCount() const { return _scene->bodyCount(); }
std::size_t PhysicsWorld::contactPairCount() const { return _scene->contactPairCount(); }

void PhysicsWorld::OnFixedStep() { _scene->Step(Time::kFixedDeltaTime); }

void PhysicsWorld::Enable(Collider& collider) { _scene->Enable(collider); }
void PhysicsWorld::Disable(Collider& collider) { _scene->Disable(collider); }
void PhysicsWorld::Release(Collider& collider) { _scene->Release(collider); }
void PhysicsWorld::GeometryChanged(Collider& collider) { _scene->Rebuild(collider); }
void PhysicsWorld::Enable(Rigidbody& body) { _scene->Enable(body); }
void PhysicsWorld::Disable(Rigidbody& body) { _scene->Disable(body); }
void PhysicsWorld::Release(Rigidbody& body) { _scene->Release(body); }
void PhysicsWorld::SettingsChanged(Rigidbody& body) { _scene->SettingsChanged(body); }
Rigidbody* PhysicsWorld::AttachedBody(const Collider& collider) const { return _scene->AttachedBody(collider); }
bool PhysicsWorld::InPhysics(const Collider& collider) const { return _scene->InPhysics(collider); }

}  // namespace engine::physics
