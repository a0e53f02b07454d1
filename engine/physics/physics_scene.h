#pragma once
/// The Bullet side of a PhysicsWorld (internal to engine/physics): the Bullet objects, the
/// tables that map them to our colliders and bodies, pose syncing, contacts and queries.
///
/// Every Bullet collision object names its table entry by user index: a standalone object (a
/// static collider or a trigger) carries its collider slot in user index 1, a body carries its
/// body slot in user index 2. Table entries hold generational refs and a registration serial.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/layer_matrix.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_desc.h"

namespace engine::physics {

class PhysicsWorld;
class PhysicsScene;
enum class TriggerQuery : std::uint8_t;

/// Applies the layer matrix and the contact rules when Bullet proposes a pair.
class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsScene& scene) : _scene(scene) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
  /// While set, every pair passes (placeholder pairs that pre-size the pair cache).
  bool acceptAll = false;

 private:
  const PhysicsScene& _scene;
};

/// Bullet's dispatcher with its list of contact manifolds reserved up front.
class StepDispatcher final : public btCollisionDispatcher {
 public:
  StepDispatcher(btCollisionConfiguration* configuration, int capacity);
};

/// The sequential-impulse solver with its scratch pools reserved up front, so that a step with
/// more contacts than any before does not allocate.
class StepSolver final : public btSequentialImpulseConstraintSolver {
 public:
  explicit StepSolver(int capacity);
};

/// Bullet's dynamics world, except that the per-step list of predictive (swept) contacts keeps
/// its capacity instead of being freed every step.
class StepWorld final : public btDiscreteDynamicsWorld {
 public:
  StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
            btCollisionConfiguration* configuration, int capacity);

 protected:
  void createPredictiveContacts(btScalar timeStep) override;
};

struct ColliderSlot {
  Ref<Collider> collider;
  std::uint32_t serial = 0;  // 0 while the slot is free
  int body = -1;             // body slot of the attached rigidbody, or -1 (static)
  int layer = 0;
  bool trigger = false;
  glm::vec3 scale{1.0f};  // lossy scale the shape was built for
  ShapeDesc desc;
  std::unique_ptr<btCollisionShape> shape;
  // A static collider or a trigger is its own object; a solid collider of a body has none.
  std::unique_ptr<btCollisionObject> object;
  glm::vec3 pushedPosition{0.0f};
  glm::quat pushedRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BodySlot {
  Ref<Rigidbody> rigidbody;
  std::uint32_t serial = 0;  // 0 while the slot is free
  int layer = 0;
  float mass = 0.0f;
  bool kinematic = false;
  bool inWorld = false;
  std::vector<int> solids;  // collider slots making up the shape, in child order
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
};

class PhysicsScene {
 public:
  PhysicsScene(PhysicsWorld& owner, const glm::vec3& gravity);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Rebuild(Collider& collider);
  void Register(Rigidbody& rigidbody);
  void Unregister(Rigidbody& rigidbody);
  void SettingsChanged(Rigidbody& rigidbody);
  Rigidbody* AttachedBody(const Collider& collider) const;
  void SetGravity(const glm::vec3& gravity);
  /// Re-runs the pair filter for everything (after a layer matrix change).
  void Refilter();

  /// Pushes changed poses, scales and layers into Bullet (for queries between steps).
  void SyncForQuery() { PushPoses(false); }
  /// One Bullet step of `dt` seconds, then poses back to Transforms, then contacts and events.
  void Step(float dt);

  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    LayerMask layerMask, TriggerQuery triggers);
  std::size_t OverlapSphere(const glm::vec3& center, float radius, LayerMask layerMask, std::vector<Collider*>& out,
                            TriggerQuery triggers);

  std::size_t colliderCount() const { return _colliders.size() - _freeColliders.size(); }
  std::size_t bodyCount() const { return _bodies.size() - _freeBodies.size(); }
  std::size_t contactPairCount() const { return _contacts.pairs().size(); }

  /// The contact rules and the layer matrix for two Bullet objects.
  bool ShouldPair(const btCollisionObject& a, const btCollisionObject& b) const;
  /// The collider behind a Bullet object (for a body: its solid collider `child`), or -1.
  int ColliderSlotOf(const btCollisionObject& object, int child) const;
  const ColliderSlot& colliderSlot(int slot) const { return _colliders[static_cast<std::size_t>(slot)]; }

 private:
  struct Side {
    int layer;
    int body;
    bool trigger;
    bool dynamic;
  };
  Side SideOf(const btCollisionObject& object) const;
  bool IsDynamicBody(int body) const;

  int NewColliderSlot();
  int NewBodySlot();
  int FindBodyFor(const GameObject& object) const;
  /// The body a collider belongs to (planes never belong to one), or -1.
  int BodyFor(const ColliderSlot& slot) const;
  /// Takes a collider out of Bullet (its object, or its place in its body's shape); returns the
  /// body whose shape must be rebuilt, or -1.
  int Detach(int slot);
  /// Puts a collider into Bullet according to its slot; returns the body to rebuild, or -1.
  int Attach(int slot);
  void MakeStandalone(int slot);
  void RebuildBody(int body);
  void ApplyBodySettings(BodySlot& slot, const Rigidbody& rigidbody);
  void AddToWorld(btCollisionObject& object, int body);
  void RemoveFromWorld(btCollisionObject& object, int body);
  void Readd(btCollisionObject& object, int body);
  void ColliderPose(const Collider& collider, const ColliderSlot& slot, glm::vec3& position, glm::quat& rotation) const;
  /// `forStep`: right before a Bullet step (which updates bounds of active objects itself and
  /// takes the step's start velocities); otherwise for a query.
  void PushPoses(bool forStep);

  void PullPoses();
  void CollectContacts();
  void DeliverEvents();
  bool Alive(const ColliderKey& key) const;
  void DeliverTrigger(ContactPhase phase, const TrackedPair& pair);
  void DeliverCollision(ContactPhase phase, const TrackedPair& pair);
  void NotifyTrigger(ContactPhase phase, Collider& self, Collider& other, const ColliderKey& selfKey,
                     const ColliderKey& otherKey);
  void NotifyCollision(ContactPhase phase, Collider& self, const Collision& collision, const ColliderKey& selfKey,
                       const ColliderKey& otherKey);
  glm::vec3 StepVelocity(int body, bool previous) const;

  PhysicsWorld& _owner;
  World& _world;
  glm::vec3 _gravity;

  // Bullet, in dependency order: each needs the ones above it and is destroyed before them.
  PairFilter _filter;
  std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
  std::unique_ptr<StepDispatcher> _dispatcher;
  std::unique_ptr<btDbvtBroadphase> _broadphase;
  std::unique_ptr<StepSolver> _solver;
  std::unique_ptr<StepWorld> _dynamics;
  // Shapes used by compound body shapes live in collider slots, so bodies go first.
  std::vector<ColliderSlot> _colliders;
  std::vector<BodySlot> _bodies;
  std::vector<int> _freeColliders;
  std::vector<int> _freeBodies;

  ContactTracker _contacts;
  std::uint32_t _nextSerial = 1;
  std::vector<int> _scratch;
  // The probe of OverlapSphere, reused.
  std::unique_ptr<btSphereShape> _probeShape;
  std::unique_ptr<btCollisionObject> _probe;
};

}  // namespace engine::physics
