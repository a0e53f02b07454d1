#pragma once
/// The Bullet side of a PhysicsWorld (internal to engine/physics): the Bullet objects, the
/// tables that map them to our colliders and bodies, pose syncing, contacts and queries.
///
/// Tables: a collider or body gets a slot the first time it is enabled and keeps it, with its
/// Bullet objects, until it is destroyed. Disabling *parks* it: its objects stay in Bullet's
/// world but leave every pair and query and stop being simulated; enabling brings them back
/// without allocating. Only a shape change, the first enable and destroy build or free Bullet
/// objects. A body's Bullet body enters the world at its first build and stays there until the
/// body is destroyed: a change of kind (kinematic or dynamic), mass, gravity or solid colliders
/// is made in place (a body without solids keeps the shared empty shape and pairs with nothing).
/// Compound pairs come from a pool of recycled compound algorithms (compound_algorithms.h).
///
/// Structure changes (a body's solid colliders, a new object entering Bullet's world) are
/// applied by `Flush`, which every step and query runs first: within one SetActive cascade a
/// body is never rebuilt for a state it only passes through. New Bullet objects enter the world
/// in the order their components were enabled.
///
/// Every Bullet collision object names its table entry by user index: a standalone object (a
/// static collider or a trigger) carries its collider slot in user index 1, a body carries its
/// body slot in user index 2; user index 3 holds its pair flags (PairFlags below). Its
/// broadphase group is its layer's bit and its mask that layer's row of the matrix.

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
#include "engine/physics/compound_algorithms.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/island_room.h"
#include "engine/physics/layer_matrix.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_desc.h"
#include "engine/physics/trigger_dispatcher.h"

class btEmptyShape;

namespace engine::physics {

class PhysicsWorld;
class PhysicsScene;
enum class TriggerQuery : std::uint8_t;

/// The pair filter's view of one Bullet object, kept in its user index 3.
struct PairFlags {
  static constexpr int kLive = 1 << 0;     ///< takes part in pairs and queries
  static constexpr int kTrigger = 1 << 1;  ///< a trigger's own object
  static constexpr int kHasBody = 1 << 2;  ///< a body's object, or a trigger on a body
  static constexpr int kDynamic = 1 << 3;  ///< a dynamic body's object
  static constexpr int kBodyShift = 8;     ///< the body slot + 1 sits above (0: none)

  /// The contact rules on two flag words (layers are tested by the broadphase groups).
  static bool Pair(int a, int b) {
    if ((a & b & kLive) == 0) return false;
    const int bodyA = a >> kBodyShift;
    if (bodyA != 0 && bodyA == (b >> kBodyShift)) return false;  // parts of one body
    if (((a | b) & kTrigger) != 0) return ((a | b) & kHasBody) != 0;
    return ((a | b) & kDynamic) != 0;
  }
};

/// Applies the layer matrix (broadphase groups) and the contact rules (pair flags) when
/// Bullet proposes a pair.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
  /// While set, every pair passes (placeholder pairs that pre-size the pair cache).
  bool acceptAll = false;
};

/// The trigger dispatcher with its lists of contact manifolds and touching triggers reserved up
/// front.
class StepDispatcher final : public TriggerDispatcher {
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
/// its capacity instead of being freed every step, that a body in the world may switch
/// between moving and static (kinematic) in place, and that the island lists of a step have room
/// for an island of every object in the world.
class StepWorld final : public btDiscreteDynamicsWorld {
 public:
  /// `capacity`: swept contacts and moving bodies that fit without growing a list;
  /// `manifolds`: contact manifolds of one step that fit in the island lists.
  StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
            btCollisionConfiguration* configuration, int capacity, int manifolds);

  /// Makes room in the island lists for one island of every object now in the world (doubling
  /// the room when it runs short). Allocates only when it grows; run after an object enters.
  void FitIslands();

  /// Lists `body` among the bodies Bullet moves when it is not static (mass 0, as kinematic
  /// bodies are) and takes it off that list otherwise, as adding it again would, for a body that
  /// changes kind while it stays in the world.
  void RelistBody(btRigidBody& body);

 protected:
  void createPredictiveContacts(btScalar timeStep) override;
  /// Bullet's own solve, through `_islands`.
  void solveConstraints(btContactSolverInfo& solverInfo) override;

 private:
  void ReserveIslands(int objects);

  IslandSolver _islands;
  int _islandRoom = 0;  // objects one island may hold without growing a list
  int _manifoldRoom;
};

struct ColliderSlot {
  Ref<Collider> collider;
  // The collider and its Transform, for the per-step work: the slot is freed when the collider
  // is destroyed, so an enabled slot holds both.
  Collider* component = nullptr;
  const Transform* transform = nullptr;
  std::uint32_t serial = 0;  // 0 while free; a fresh one each time the collider enters physics
  bool enabled = false;      // in physics; parked otherwise
  int body = -1;             // slot of the nearest enabled body above, or -1 (static)
  int member = -1;           // the body whose Bullet shape includes this collider's, or -1
  int layer = 0;
  bool trigger = false;
  glm::vec3 scale{1.0f};  // lossy scale the shape was built for
  ShapeDesc desc;
  std::unique_ptr<btCollisionShape> shape;
  // Its own Bullet object, made the first time the collider stands alone (a trigger, or a
  // collider without a body) and kept; `live` while it stands alone and is enabled.
  std::unique_ptr<btCollisionObject> object;
  bool objectInWorld = false;
  bool live = false;
  std::uint32_t seenVersion = 0;  // Transform pose version last synced
  glm::vec3 pushedPosition{0.0f};
  glm::quat pushedRotation{1.0f, 0.0f, 0.0f, 0.0f};

  bool standalone() const { return trigger || body < 0; }
};

struct BodySlot {
  Ref<Rigidbody> rigidbody;
  // The Rigidbody and its object, for the per-step loops: the slot is freed when the body is
  // destroyed, so an enabled slot holds both.
  Rigidbody* component = nullptr;
  GameObject* object = nullptr;
  bool enabled = false;  // in physics; parked otherwise
  int layer = 0;
  float mass = 0.0f;
  bool kinematic = false;
  bool inWorld = false;    // in Bullet's world: from its first build until released (parked too)
  bool dirty = false;      // its solid colliders may differ from `built`
  bool rebuild = false;    // mass or kind changed: rebuild even when `built` is right
  std::vector<int> built;  // collider slots making up its Bullet shape, in slot order
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::uint32_t syncedVersion = 0;  // Transform pose version after physics last wrote or read it
  // The rotation last read back from Bullet and the basis it came from (bit for bit): a body
  // that did not turn is not converted again.
  btMatrix3x3 pulledBasis{btMatrix3x3::getIdentity()};
  glm::quat pulledRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // The Transform's pose version right after the last pull (0: never pulled): unchanged at the
  // next pull means nothing else moved the object or an ancestor since.
  std::uint32_t pulledVersion = 0;
};

class PhysicsScene {
 public:
  PhysicsScene(PhysicsWorld& owner, const glm::vec3& gravity);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  void Enable(Collider& collider);
  void Disable(Collider& collider);
  void Release(Collider& collider);
  void Rebuild(Collider& collider);
  void Enable(Rigidbody& rigidbody);
  void Disable(Rigidbody& rigidbody);
  void Release(Rigidbody& rigidbody);
  void SettingsChanged(Rigidbody& rigidbody);
  Rigidbody* AttachedBody(const Collider& collider) const;
  bool InPhysics(const Collider& collider) const;
  void SetGravity(const glm::vec3& gravity);
  /// Re-runs the pair filter for everything (after a layer matrix change).
  void Refilter();

  /// Applies structure changes, then pushes changed poses, scales and layers into Bullet (for
  /// queries between steps).
  void SyncForQuery() { PushPoses(false); }
  /// One Bullet step of `dt` seconds, then poses back to Transforms, then contacts and events.
  void Step(float dt);

  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    LayerMask layerMask, TriggerQuery triggers);
  std::size_t OverlapSphere(const glm::vec3& center, float radius, LayerMask layerMask, std::vector<Collider*>& out,
                            TriggerQuery triggers);

  std::size_t colliderCount() const { return _enabledColliders; }
  std::size_t bodyCount() const { return _enabledBodies; }
  std::size_t contactPairCount() const { return _contacts.pairs().size(); }

  /// The collider behind a Bullet object (for a body: its solid collider `child`), or -1.
  int ColliderSlotOf(const btCollisionObject& object, int child) const {
    const int standalone = object.getUserIndex();
    if (standalone >= 0) return standalone;
    const int body = object.getUserIndex2();
    if (body < 0 || static_cast<std::size_t>(body) >= _bodies.size()) return -1;
    const std::vector<int>& built = _bodies[static_cast<std::size_t>(body)].built;
    if (built.size() == 1) return built[0];
    if (child < 0 || static_cast<std::size_t>(child) >= built.size()) return -1;
    return built[static_cast<std::size_t>(child)];
  }
  const ColliderSlot& colliderSlot(int slot) const { return _colliders[static_cast<std::size_t>(slot)]; }

 private:
  /// A Bullet object waiting to enter the world (see Flush), named by its slot and serial.
  struct Entry {
    bool body;
    int slot;
    std::uint32_t serial;
  };

  bool IsDynamicBody(int body) const;
  int NewColliderSlot();
  int NewBodySlot();
  /// The nearest enabled (or, on request, also parked) body on `object` or above it, or -1.
  int FindBodyFor(const GameObject& object, bool parkedToo = false) const;
  /// The body a collider belongs to (planes never belong to one), or -1.
  int BodyFor(const ColliderSlot& slot) const;

  // ---- structure (physics_tables.cpp)
  /// Brings a collider's Bullet side in line with its slot: its own object live or parked,
  /// the bodies whose solid sets it enters or leaves marked dirty.
  void UpdateAttachment(int slot);
  void MakeObject(int slot);
  void ApplyObjectKind(ColliderSlot& slot);
  int ObjectFlags(const ColliderSlot& slot) const;
  int BodyFlags(int body) const;
  /// Colliders on `root` or beneath it whose nearest enabled body changed go to it.
  void Rehome(const GameObject& root);
  void FreeColliderSlot(int slot);
  /// Every collider slot is checked against the body it should belong to.
  void ResolveBody(int body, bool force);
  void RebuildBody(int body);
  void ApplyBodySettings(BodySlot& slot, const Rigidbody& rigidbody);
  void ParkBody(BodySlot& slot, Rigidbody& rigidbody);
  void PlaceBody(BodySlot& slot, const Rigidbody& rigidbody);

  // ---- Bullet world membership (physics_scene.cpp)
  void AddToWorld(btCollisionObject& object, int layer, int body);
  void RemoveFromWorld(btCollisionObject& object, int body);
  /// Drops the pairs of an object in the world and, when it is live, finds its overlaps anew
  /// through the filter (after a change of its flags, layer or shape). Allocates nothing.
  void Recollide(btCollisionObject& object);
  /// Sets an object's broadphase group and mask for `layer`, then recollides it.
  void SetFilter(btCollisionObject& object, int layer);
  void ColliderPose(const ColliderSlot& slot, glm::vec3& position, glm::quat& rotation) const;

  // ---- per step (physics_step.cpp)
  /// Applies pending structure: new objects enter the world in enable order, dirty bodies are
  /// rebuilt when their solid colliders changed.
  void Flush();
  /// `forStep`: right before a Bullet step (which updates bounds of active objects itself and
  /// takes the step's start velocities); otherwise for a query.
  void PushPoses(bool forStep);
  void PullPoses();

  // ---- contacts (physics_contacts.cpp)
  void CollectContacts();
  void DeliverEvents();
  /// True while the collider of `key` is still the same one, enabled and alive.
  bool Alive(const ColliderKey& key) const {
    if (key.slot < 0 || static_cast<std::size_t>(key.slot) >= _colliders.size()) return false;
    const ColliderSlot& s = _colliders[static_cast<std::size_t>(key.slot)];
    // Destroying a collider frees its slot (serial 0) and enabling it again takes a new
    // serial, so a matching enabled slot still holds the live collider.
    return s.serial == key.serial && s.enabled;
  }
  /// The object of body slot `body` when it is not `own` (contacts reach both), else nullptr.
  GameObject* BodyObjectAbove(const GameObject& own, int body) const;
  void DeliverTrigger(ContactPhase phase, const TrackedPair& pair);
  void DeliverCollision(ContactPhase phase, const TrackedPair& pair);
  void NotifyTrigger(ContactPhase phase, Collider& self, Collider& other, const ColliderKey& selfKey,
                     const ColliderKey& otherKey);
  void NotifyCollision(ContactPhase phase, Collider& self, const Collision& collision, const ColliderKey& selfKey,
                       const ColliderKey& otherKey);
  glm::vec3 StepVelocity(int body, bool previous) const;

  PhysicsWorld& _owner;
  World& _world;
  std::uint64_t _seenLayerChanges = 0;  // the World's layer change count at the last pose push
  glm::vec3 _gravity;

  // Bullet, in dependency order: each needs the ones above it and is destroyed before them.
  PairFilter _filter;
  CompoundAlgorithmPool _compounds;
  std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
  std::unique_ptr<StepDispatcher> _dispatcher;
  std::unique_ptr<btDbvtBroadphase> _broadphase;
  std::unique_ptr<StepSolver> _solver;
  std::unique_ptr<StepWorld> _dynamics;
  // The shape of bodies without solid colliders (MakeShapelessBodyShape).
  std::unique_ptr<btEmptyShape> _emptyShape;
  // Shapes used by compound body shapes live in collider slots, so bodies go first.
  std::vector<ColliderSlot> _colliders;
  std::vector<BodySlot> _bodies;
  std::vector<int> _freeColliders;
  std::vector<int> _freeBodies;
  std::vector<Entry> _pending;
  std::size_t _enabledColliders = 0;
  std::size_t _enabledBodies = 0;
  bool _anyDirty = false;

  ContactTracker _contacts;
  std::uint32_t _nextSerial = 1;
  std::vector<int> _scratch;
  // The probe of OverlapSphere, reused.
  std::unique_ptr<btSphereShape> _probeShape;
  std::unique_ptr<btCollisionObject> _probe;
};

}  // namespace engine::physics
