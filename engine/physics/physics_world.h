#pragma once
/// `PhysicsWorld`: the rigid-body simulation of one World (`world.Get<PhysicsWorld>()`).
///
/// Each fixed step (Time::kFixedDeltaTime) it pushes the poses of kinematic bodies, static and
/// trigger colliders and teleported dynamic bodies into Bullet, takes exactly one Bullet step,
/// writes the dynamic bodies' poses back to their Transforms, collects this step's contacts and
/// then delivers the buffered trigger and collision callbacks (which may freely create or
/// destroy objects and enable or disable colliders).
///
/// Contact rules: OnTriggerEnter/Stay/Exit when at least one side is a trigger and at least one
/// side has a Rigidbody (kinematic counts); OnCollisionEnter/Exit when neither side is a trigger
/// and at least one side is a dynamic body. A contact is a manifold point at distance <= 0.
/// Both sides hear of it, on the collider's object and, when different, on its body's object.
/// Colliders of one body never touch each other. Pairs whose layers do not collide never touch.
/// A collider leaving physics (disabled, deactivated, destroyed) ends its pairs silently.
///
/// Disabling a collider or body parks it: it leaves every pair, query and the simulation but
/// keeps its Bullet objects, so enabling it again allocates nothing (pooled objects). Its
/// Bullet objects are freed when it is destroyed, and rebuilt only when its shape changes.

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/physics/layer_matrix.h"

namespace engine::physics {

class Rigidbody;
class PhysicsScene;

/// Whether queries see trigger colliders.
enum class TriggerQuery : std::uint8_t { Ignore, Collide };

class PhysicsWorld final : public System {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  World& world() const { return _world; }

  /// m/s², default (0, -9.81, 0).
  const glm::vec3& gravity() const { return _gravity; }
  void SetGravity(const glm::vec3& gravity);

  /// Layers 0..31 (ArgumentOutOfRange otherwise). Existing contacts of affected pairs end silently.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const { return _layers.Collide(a, b); }
  /// Replaces the whole matrix at once (see layers.h for the project's plan).
  void SetLayerMatrix(const LayerMatrix& matrix);
  const LayerMatrix& layerMatrix() const { return _layers; }

  /// Nearest hit along `direction` (need not be unit length; zero never hits) within `maxDistance`
  /// metres, on layers in `layerMask`.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    LayerMask layerMask = kAllLayers, TriggerQuery triggers = TriggerQuery::Ignore);
  /// Replaces `out` with the colliders on `layerMask` that touch the sphere (each once, in
  /// registration order). Returns how many.
  std::size_t OverlapSphere(const glm::vec3& center, float radius, LayerMask layerMask, std::vector<Collider*>& out,
                            TriggerQuery triggers = TriggerQuery::Ignore);

  /// Pushes changed Transforms into physics now (queries and steps do it themselves).
  void SyncTransforms();

  /// Colliders and bodies currently in physics; touching pairs found by the latest step.
  std::size_t colliderCount() const;
  std::size_t bodyCount() const;
  std::size_t contactPairCount() const;

  void OnFixedStep() override;

  // Used by Collider and Rigidbody: enable joins physics (or comes back from parking),
  // disable parks, release (on destroy) frees the Bullet objects.
  void Enable(Collider& collider);
  void Disable(Collider& collider);
  void Release(Collider& collider);
  void GeometryChanged(Collider& collider);
  void Enable(Rigidbody& body);
  void Disable(Rigidbody& body);
  void Release(Rigidbody& body);
  void SettingsChanged(Rigidbody& body);
  Rigidbody* AttachedBody(const Collider& collider) const;
  bool InPhysics(const Collider& collider) const;

 private:
  World& _world;
  glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
  LayerMatrix _layers;
  std::unique_ptr<PhysicsScene> _scene;
};

}  // namespace engine::physics
