/*
 * Builds the Bullet world of a scene with its buffers sized in advance, hands out table slots, and
 * controls which objects may pair. An object gets its layer's group and mask when AddToWorld
 * enters it. Later changes go through SetFilter, which writes them to the broadphase proxy and
 * then calls Recollide to drop the old pairs and search both trees again. Each proposed pair
 * passes PairFilter, which combines those layer bits with the flags in user index 3. Construction
 * follows the dependencies between the Bullet objects, and the destructor takes objects out of the
 * world before their slots are freed.
 */
#include "engine/physics/physics_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/broadphase_settings.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/bullet_shapes.h"
#include "engine/physics/physics_world.h"
#include "engine/time/time.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

namespace engine::physics {

namespace {
// Scratch reserved up front so that steady play does not grow Bullet's arrays: solver rows,
// contact manifolds, swept contacts and moving bodies, and broadphase pairs (placeholder proxies,
// all paired).
constexpr int kSolverCapacity = 512;
constexpr int kManifoldCapacity = 1024;
constexpr int kPredictiveCapacity = 64;
// Pairing n proxies with each other gives n * (n - 1) / 2 pairs, here 45 * 44 / 2 = 990. That is
// above 512, so a table that grows by doubling ends at 1024.
constexpr int kPlaceholderProxies = 45;  // 990 pairs: a pair cache of 1024
constexpr int kIslandObjects = 64;       // objects in one island before the island lists grow
constexpr int kConstraintCapacity = 16;  // joints of one step in the island lists

/// Orders joints by island, as Bullet's world does before solving.
struct ByIsland {
  // Joints of one island end up next to each other, so an island's joints can be passed on as one
  // contiguous range.
  bool operator()(const btTypedConstraint* a, const btTypedConstraint* b) const {
    return ConstraintIsland(*a) < ConstraintIsland(*b);
  }
};

/// Adds the pairs of a tree walk through the pair cache (and so through its filter).
class PairCollector final : public btDbvt::ICollide {
 public:
  explicit PairCollector(btOverlappingPairCache& pairs) : _pairs(pairs) {}
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    // The leaf being searched for is itself in one of the trees, so the walk can meet it.
    if (a == b) return;
    auto* pa = static_cast<btBroadphaseProxy*>(a->data);
    auto* pb = static_cast<btBroadphaseProxy*>(b->data);
    // The lower id goes first, so a pair has the same form whichever side the walk names first: 9
    // and 4 become 4 and 9.
    if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
    _pairs.addOverlappingPair(pa, pb);
  }

 private:
  btOverlappingPairCache& _pairs;
};
}  // namespace

// ---- helpers of Bullet -------------------------------------------------------------------

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  // Has to come before the flag test, because placeholder proxies have no client object to read
  // flags from.
  if (acceptAll) return true;
  // Both directions must agree: an object on layer 2 has group 4, so the other's mask needs that
  // bit, and the same holds the other way round.
  if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0) return false;
  if ((proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) return false;
  const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  return PairFlags::Pair(a->getUserIndex3(), b->getUserIndex3());
}

// A capacity of 512 reserves 2048 contact rows and 4096 friction rows, two friction rows for each
// contact. Bullet resizes these pools while solving, which allocates only beyond the reserved
// size.
StepSolver::StepSolver(int capacity) {
  m_tmpSolverBodyPool.reserve(capacity);
  m_tmpSolverContactConstraintPool.reserve(capacity * 4);
  m_tmpSolverNonContactConstraintPool.reserve(capacity);
  m_tmpSolverContactFrictionConstraintPool.reserve(capacity * 8);
  m_tmpSolverContactRollingFrictionConstraintPool.reserve(capacity * 4);
  m_orderTmpConstraintPool.reserve(capacity * 4);
  m_orderNonContactConstraintPool.reserve(capacity);
  m_orderFrictionConstraintPool.reserve(capacity * 8);
  m_tmpConstraintSizesPool.reserve(capacity);
}

StepDispatcher::StepDispatcher(btCollisionConfiguration* configuration, int capacity)
    : TriggerDispatcher(configuration, capacity) {
  m_manifoldsPtr.reserve(capacity);
}

StepWorld::StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* configuration, int capacity, int manifolds)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), _manifoldRoom(manifolds) {
  m_predictiveManifolds.reserve(capacity);
  m_nonStaticRigidBodies.reserve(capacity);
  m_sortedConstraints.reserve(kConstraintCapacity);
  ReserveIslands(kIslandObjects);
}

void StepWorld::FitIslands() {
  const int objects = getNumCollisionObjects();
  // With room for 64, the 65th object raises it to 128. If the count has already jumped to 200,
  // the room becomes 200, since doubling would not be enough.
  if (objects > _islandRoom) ReserveIslands(std::max(objects, 2 * _islandRoom));
}

void StepWorld::ReserveIslands(int objects) {
  _islandRoom = objects;
  ReserveIslandRoom(*m_islandManager, objects, _manifoldRoom);
  _islands.Reserve(objects, _manifoldRoom, kConstraintCapacity);
}

// Joints are copied and sorted by island first, then the islands are built and handed to
// `_islands`. Flush must follow that hand-over and come before allSolved, which ends the solve.
void StepWorld::solveConstraints(btContactSolverInfo& solverInfo) {
  m_sortedConstraints.resize(m_constraints.size());
  for (int i = 0; i < m_constraints.size(); ++i) m_sortedConstraints[i] = m_constraints[i];
  m_sortedConstraints.quickSort(ByIsland());
  // Taking the address of element 0 is valid only when the array has elements, so a world without
  // joints passes null.
  btTypedConstraint** constraints = m_sortedConstraints.size() ? &m_sortedConstraints[0] : nullptr;
  _islands.Setup(*m_constraintSolver, solverInfo, constraints, m_sortedConstraints.size(), getDebugDrawer(),
                 getDispatcher());
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
  m_islandManager->buildAndProcessIslands(getDispatcher(), this, &_islands);
  _islands.Flush();
  m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

void StepWorld::RelistBody(btRigidBody& body) {
  // findLinearSearch returns the array's size when nothing is found. Checking this first keeps a
  // body from being listed twice, which would make Bullet move it twice in one step.
  const bool listed = m_nonStaticRigidBodies.findLinearSearch(&body) < m_nonStaticRigidBodies.size();
  if (!body.isStaticObject() && !listed) m_nonStaticRigidBodies.push_back(&body);
  if (body.isStaticObject() && listed) m_nonStaticRigidBodies.remove(&body);
}

void StepWorld::createPredictiveContacts(btScalar timeStep) {
  // The manifolds belong to the dispatcher and must be given back before their pointers are
  // dropped from the list.
  for (int i = 0; i < m_predictiveManifolds.size(); ++i) m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
  m_predictiveManifolds.resize(0);  // Bullet's own version calls clear(), which frees the array
  if (m_nonStaticRigidBodies.size() > 0) {
    createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(), timeStep);
  }
}

// ---- construction --------------------------------------------------------------------------

PhysicsScene::PhysicsScene(PhysicsWorld& owner, const glm::vec3& gravity)
    : _owner(owner), _world(owner.world()), _gravity(gravity) {
  _configuration = std::make_unique<btDefaultCollisionConfiguration>();
  _dispatcher = std::make_unique<StepDispatcher>(_configuration.get(), kManifoldCapacity);
  // Registered on the dispatcher before any collision object exists, so no compound pair can be
  // dispatched without the pool.
  _compounds.Register(*_dispatcher);
  _broadphase = std::make_unique<btDbvtBroadphase>();
  ConfigureBroadphase(*_broadphase);
  btOverlappingPairCache& pairs = *_broadphase->getOverlappingPairCache();
  pairs.setOverlapFilterCallback(&_filter);
  {
    // The pair cache grows its hash table only while adding pairs: add and remove enough.
    std::vector<btBroadphaseProxy> placeholders(kPlaceholderProxies);
    // The pair cache hashes and compares pairs by unique id, so each placeholder needs its own.
    for (int i = 0; i < kPlaceholderProxies; ++i) placeholders[static_cast<std::size_t>(i)].m_uniqueId = i + 1;
    _filter.acceptAll = true;
    for (auto& a : placeholders) {
      for (auto& b : placeholders) {
        // Comparing addresses picks each unordered pair once and leaves out a proxy paired with
        // itself.
        if (&a < &b) pairs.addOverlappingPair(&a, &b);
      }
    }
    // Removal empties the cache but keeps its capacity. It must happen before the placeholders go
    // out of scope, as the pairs point at them.
    for (auto& a : placeholders) pairs.removeOverlappingPairsContainingProxy(&a, _dispatcher.get());
    _filter.acceptAll = false;
  }
  _solver = std::make_unique<StepSolver>(kSolverCapacity);
  _dynamics = std::make_unique<StepWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _configuration.get(),
                                          kPredictiveCapacity, kManifoldCapacity);
  _dynamics->setGravity(ToBullet(gravity));
  _emptyShape = MakeShapelessBodyShape();
  _colliders.reserve(64);
  _bodies.reserve(32);
  _freeColliders.reserve(64);
  _freeBodies.reserve(32);
  _pending.reserve(64);
  _scratch.reserve(64);
  _probeShape = std::make_unique<btSphereShape>(1.0f);
  _probe = std::make_unique<btCollisionObject>();
  _probe->setCollisionShape(_probeShape.get());
  _probe->setUserIndex3(0);  // never live: no pair with it
}

// Bullet's world holds plain pointers to the objects owned by the slots, so they are removed while
// both still exist. Components can outlive the scene, so those still alive get their slot and back
// pointers reset and no longer refer to it.
PhysicsScene::~PhysicsScene() {
  for (BodySlot& b : _bodies) {
    if (b.inWorld) _dynamics->removeRigidBody(b.body.get());
    if (Rigidbody* rb = b.rigidbody.Get()) {
      rb->_slot = -1;
      rb->_body = nullptr;
      rb->_physics = nullptr;
    }
  }
  for (ColliderSlot& s : _colliders) {
    if (s.objectInWorld) _dynamics->removeCollisionObject(s.object.get());
    if (Collider* c = s.collider.Get()) {
      c->_slot = -1;
      c->_physics = nullptr;
    }
  }
  _bodies.clear();
  _colliders.clear();
}

// ---- tables ---------------------------------------------------------------------------------

int PhysicsScene::NewColliderSlot() {
  // The slot freed last is reused first, and it is returned without being reset here. When none is
  // free the vector grows, which can move its elements: keep slot indices across this call, not
  // references.
  if (!_freeColliders.empty()) {
    const int slot = _freeColliders.back();
    _freeColliders.pop_back();
    return slot;
  }
  _colliders.emplace_back();
  return static_cast<int>(_colliders.size()) - 1;
}

int PhysicsScene::NewBodySlot() {
  if (!_freeBodies.empty()) {
    const int slot = _freeBodies.back();
    _freeBodies.pop_back();
    return slot;
  }
  _bodies.emplace_back();
  return static_cast<int>(_bodies.size()) - 1;
}

// The outer loop climbs from the object itself to its ancestors, and each level scans all bodies,
// so the nearest match wins. If both parent and grandparent have a body, the parent's is returned;
// if the parent's is parked, the grandparent's is, unless `parkedToo` is set.
int PhysicsScene::FindBodyFor(const GameObject& object, bool parkedToo) const {
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (std::size_t i = 0; i < _bodies.size(); ++i) {
      const BodySlot& b = _bodies[i];
      if (!b.enabled && !parkedToo) continue;
      const Rigidbody* rb = b.rigidbody.Get();
      if (rb && &rb->gameObject() == o) return static_cast<int>(i);
    }
  }
  return -1;
}

int PhysicsScene::BodyFor(const ColliderSlot& slot) const {
  if (slot.desc.kind == ShapeKind::Plane) return -1;  // a plane is always static
  // The collider reference is used unchecked, so a slot that is not a plane must still hold a live
  // collider.
  return FindBodyFor(slot.collider.Get()->gameObject());
}

bool PhysicsScene::IsDynamicBody(int body) const {
  return body >= 0 && !_bodies[static_cast<std::size_t>(body)].kinematic;
}

Rigidbody* PhysicsScene::AttachedBody(const Collider& collider) const {
  if (collider._slot < 0) return nullptr;
  const ColliderSlot& s = _colliders[static_cast<std::size_t>(collider._slot)];
  // A parked collider counts as unattached, even if its slot still names a body.
  if (!s.enabled || s.body < 0) return nullptr;
  return _bodies[static_cast<std::size_t>(s.body)].rigidbody.Get();
}

bool PhysicsScene::InPhysics(const Collider& collider) const {
  return collider._slot >= 0 && _colliders[static_cast<std::size_t>(collider._slot)].enabled;
}

// ---- Bullet world membership ------------------------------------------------------------------

void PhysicsScene::AddToWorld(btCollisionObject& object, int layer, int body) {
  // Layer 3 becomes group bit 8. The mask is that layer's matrix row, so it holds the layers it
  // may meet.
  const auto group = static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u));
  const auto mask = static_cast<int>(_owner.layerMatrix().row(layer));
  if (body < 0) {
    _dynamics->addCollisionObject(&object, group, mask);
    // Runs after the add, so that the object count it reads includes the new one.
    _dynamics->FitIslands();
    return;
  }
  // The cast is unchecked: a `body` of 0 or more must come with that slot's btRigidBody.
  // RemoveFromWorld relies on the same rule.
  auto& rigid = static_cast<btRigidBody&>(object);
  _dynamics->addRigidBody(&rigid, group, mask);
  _dynamics->FitIslands();
  // Bullet puts bodies without mass to sleep when they are added; kinematic ones must stay awake.
  if (_bodies[static_cast<std::size_t>(body)].kinematic) rigid.forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsScene::RemoveFromWorld(btCollisionObject& object, int body) {
  if (body < 0) {
    _dynamics->removeCollisionObject(&object);
  } else {
    _dynamics->removeRigidBody(&static_cast<btRigidBody&>(object));
  }
}

void PhysicsScene::Recollide(btCollisionObject& object) {
  btBroadphaseProxy* handle = object.getBroadphaseHandle();
  // No broadphase handle means the object is not in the world, so it has no pairs to update.
  if (!handle) return;
  btOverlappingPairCache& pairs = *_broadphase->getOverlappingPairCache();
  pairs.removeOverlappingPairsContainingProxy(handle, _dispatcher.get());
  // A parked object stops here, with its old pairs gone and no new ones.
  if ((object.getUserIndex3() & PairFlags::kLive) == 0) return;
  const btDbvtNode* leaf = static_cast<btDbvtProxy*>(handle)->leaf;
  PairCollector collector(pairs);
  // The broadphase keeps moving and resting proxies in two separate trees, so both are searched;
  // an empty one has no root.
  for (btDbvt& set : _broadphase->m_sets) {
    if (set.m_root) set.collideTTpersistentStack(set.m_root, leaf, collector);
  }
}

void PhysicsScene::SetFilter(btCollisionObject& object, int layer) {
  btBroadphaseProxy* handle = object.getBroadphaseHandle();
  if (!handle) return;
  // Group and mask must be written before Recollide, because the filter reads them from the proxy
  // while pairs are being added.
  handle->m_collisionFilterGroup = static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u));
  handle->m_collisionFilterMask = static_cast<int>(_owner.layerMatrix().row(layer));
  Recollide(object);
}

void PhysicsScene::ColliderPose(const ColliderSlot& slot, glm::vec3& position, glm::quat& rotation) const {
  const Transform& t = *slot.transform;
  rotation = t.rotation();
  // The offset turns with the object: (1, 0, 0) under a 90 degree turn about y is added as (0, 0,
  // -1). A zero offset skips the rotation.
  position = slot.desc.offset == glm::vec3(0.0f) ? t.position() : t.position() + rotation * slot.desc.offset;
}

void PhysicsScene::SetGravity(const glm::vec3& gravity) {
  _gravity = gravity;
  _dynamics->setGravity(ToBullet(gravity));
  // Bullet's own setGravity passes the new value only to active bodies and knows nothing of
  // useGravity. This loop reaches sleeping bodies too and sets zero for those that opted out.
  for (BodySlot& b : _bodies) {
    const Rigidbody* rb = b.rigidbody.Get();
    if (!rb || b.kinematic) continue;
    b.body->setGravity(rb->useGravity() ? ToBullet(gravity) : btVector3(0, 0, 0));
    // A sleeping body would not react to the new gravity until something woke it. A parked one
    // gets the value but is left inactive.
    if (b.enabled) b.body->activate(true);
  }
}

// Parked objects are still in the world and are updated too, so their group and mask are current
// when they are enabled again; Recollide gives them no pairs meanwhile.
void PhysicsScene::Refilter() {
  for (ColliderSlot& s : _colliders) {
    if (s.objectInWorld) SetFilter(*s.object, s.layer);
  }
  for (BodySlot& b : _bodies) {
    if (b.inWorld) SetFilter(*b.body, b.layer);
  }
}

}  // namespace engine::physics
