#include "engine/physics/physics_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/bullet_shapes.h"
#include "engine/physics/physics_world.h"
#include "engine/time/time.h"

namespace engine::physics {

namespace {
// Every object shares one broadphase group; PairFilter decides instead of group masks.
constexpr int kGroup = 1;
constexpr int kMask = -1;
// Scratch reserved up front so that steady play does not grow Bullet's arrays: solver rows,
// contact manifolds, swept contacts, and broadphase pairs (placeholder proxies, all paired).
constexpr int kSolverCapacity = 512;
constexpr int kManifoldCapacity = 1024;
constexpr int kPredictiveCapacity = 64;
constexpr int kPlaceholderProxies = 45;  // 990 pairs: a pair cache of 1024
// Bullet's default sleeping thresholds (0.8 m/s, 1 rad/s) would stop a slowly rolling ball.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;
// A compound child closer than this to the body origin (metres) counts as not offset.
constexpr float kOffsetEpsilon = 1e-5f;

/// Bullet damping per second giving v / (1 + drag·dt) per fixed step.
float DampingFor(float drag) {
  if (drag <= 0.0f) return 0.0f;
  const float dt = Time::kFixedDeltaTime;
  const float kept = std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
  return std::clamp(1.0f - kept, 0.0f, 1.0f);
}

btVector3 LinearFactor(RigidbodyConstraints c) {
  return btVector3(Has(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                   Has(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                   Has(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f);
}

btVector3 AngularFactor(RigidbodyConstraints c) {
  return btVector3(Has(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                   Has(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                   Has(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f);
}
}  // namespace

// ---- helpers of Bullet -------------------------------------------------------------------

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  if (acceptAll) return true;
  const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  return _scene.ShouldPair(*a, *b);
}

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
    : btCollisionDispatcher(configuration) {
  m_manifoldsPtr.reserve(capacity);
}

StepWorld::StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* configuration, int capacity)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
  m_predictiveManifolds.reserve(capacity);
}

void StepWorld::createPredictiveContacts(btScalar timeStep) {
  for (int i = 0; i < m_predictiveManifolds.size(); ++i) m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
  m_predictiveManifolds.resize(0);  // Bullet's own version calls clear(), which frees the array
  if (m_nonStaticRigidBodies.size() > 0) {
    createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(), timeStep);
  }
}

// ---- construction --------------------------------------------------------------------------

PhysicsScene::PhysicsScene(PhysicsWorld& owner, const glm::vec3& gravity)
    : _owner(owner), _world(owner.world()), _gravity(gravity), _filter(*this) {
  _configuration = std::make_unique<btDefaultCollisionConfiguration>();
  _dispatcher = std::make_unique<StepDispatcher>(_configuration.get(), kManifoldCapacity);
  _broadphase = std::make_unique<btDbvtBroadphase>();
  btOverlappingPairCache& pairs = *_broadphase->getOverlappingPairCache();
  pairs.setOverlapFilterCallback(&_filter);
  {
    // The pair cache grows its hash table only while adding pairs: add and remove enough.
    std::vector<btBroadphaseProxy> placeholders(kPlaceholderProxies);
    for (int i = 0; i < kPlaceholderProxies; ++i) placeholders[static_cast<std::size_t>(i)].m_uniqueId = i + 1;
    _filter.acceptAll = true;
    for (auto& a : placeholders) {
      for (auto& b : placeholders) {
        if (&a < &b) pairs.addOverlappingPair(&a, &b);
      }
    }
    for (auto& a : placeholders) pairs.removeOverlappingPairsContainingProxy(&a, _dispatcher.get());
    _filter.acceptAll = false;
  }
  _solver = std::make_unique<StepSolver>(kSolverCapacity);
  _dynamics = std::make_unique<StepWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _configuration.get(),
                                          kPredictiveCapacity);
  _dynamics->setGravity(ToBullet(gravity));
  _colliders.reserve(64);
  _bodies.reserve(32);
  _freeColliders.reserve(64);
  _freeBodies.reserve(32);
  _scratch.reserve(64);
  _probeShape = std::make_unique<btSphereShape>(1.0f);
  _probe = std::make_unique<btCollisionObject>();
  _probe->setCollisionShape(_probeShape.get());
}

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
    if (s.object) _dynamics->removeCollisionObject(s.object.get());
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

int PhysicsScene::FindBodyFor(const GameObject& object) const {
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (std::size_t i = 0; i < _bodies.size(); ++i) {
      const Rigidbody* rb = _bodies[i].rigidbody.Get();
      if (rb && &rb->gameObject() == o) return static_cast<int>(i);
    }
  }
  return -1;
}

int PhysicsScene::BodyFor(const ColliderSlot& slot) const {
  if (slot.desc.kind == ShapeKind::Plane) return -1;  // a plane is always static
  return FindBodyFor(slot.collider.Get()->gameObject());
}

bool PhysicsScene::IsDynamicBody(int body) const {
  return body >= 0 && !_bodies[static_cast<std::size_t>(body)].kinematic;
}

int PhysicsScene::ColliderSlotOf(const btCollisionObject& object, int child) const {
  const int standalone = object.getUserIndex();
  if (standalone >= 0) return standalone;
  const int body = object.getUserIndex2();
  if (body < 0 || static_cast<std::size_t>(body) >= _bodies.size()) return -1;
  const std::vector<int>& solids = _bodies[static_cast<std::size_t>(body)].solids;
  if (solids.size() == 1) return solids[0];
  if (child < 0 || static_cast<std::size_t>(child) >= solids.size()) return -1;
  return solids[static_cast<std::size_t>(child)];
}

PhysicsScene::Side PhysicsScene::SideOf(const btCollisionObject& object) const {
  const int standalone = object.getUserIndex();
  if (standalone >= 0) {
    const ColliderSlot& s = _colliders[static_cast<std::size_t>(standalone)];
    return Side{s.layer, s.body, s.trigger, IsDynamicBody(s.body)};
  }
  const int body = object.getUserIndex2();
  if (body < 0) return Side{0, -1, false, false};
  const BodySlot& b = _bodies[static_cast<std::size_t>(body)];
  return Side{b.layer, body, false, !b.kinematic};
}

bool PhysicsScene::ShouldPair(const btCollisionObject& a, const btCollisionObject& b) const {
  if (&a == _probe.get() || &b == _probe.get()) return false;
  const Side sa = SideOf(a);
  const Side sb = SideOf(b);
  if (sa.body >= 0 && sa.body == sb.body) return false;  // parts of one body
  if (!_owner.LayersCollide(sa.layer, sb.layer)) return false;
  if (sa.trigger || sb.trigger) return sa.body >= 0 || sb.body >= 0;
  return sa.dynamic || sb.dynamic;
}

// ---- Bullet world membership ------------------------------------------------------------------

void PhysicsScene::AddToWorld(btCollisionObject& object, int body) {
  if (body < 0) {
    _dynamics->addCollisionObject(&object, kGroup, kMask);
    return;
  }
  auto& rigid = static_cast<btRigidBody&>(object);
  _dynamics->addRigidBody(&rigid, kGroup, kMask);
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

void PhysicsScene::Readd(btCollisionObject& object, int body) {
  RemoveFromWorld(object, body);
  AddToWorld(object, body);
}

void PhysicsScene::ColliderPose(const Collider& collider, const ColliderSlot& slot, glm::vec3& position,
                                glm::quat& rotation) const {
  const Transform& t = collider.transform();
  rotation = t.rotation();
  position = t.position() + rotation * slot.desc.offset;
}

// ---- colliders --------------------------------------------------------------------------------

void PhysicsScene::MakeStandalone(int slot) {
  ColliderSlot& s = _colliders[static_cast<std::size_t>(slot)];
  const Collider& c = *s.collider.Get();
  s.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *s.object;
  o.setCollisionShape(s.shape.get());
  o.setUserIndex(slot);
  o.setUserIndex2(-1);
  o.setFriction(c.material().friction);
  o.setRestitution(c.material().bounciness);
  if (s.trigger) {
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o.forceActivationState(DISABLE_DEACTIVATION);  // keeps reporting while bodies sleep in it
  } else {
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o.forceActivationState(ISLAND_SLEEPING);  // like Bullet's own static bodies
  }
  ColliderPose(c, s, s.pushedPosition, s.pushedRotation);
  o.setWorldTransform(ToBullet(s.pushedPosition, s.pushedRotation));
  AddToWorld(o, -1);
}

int PhysicsScene::Attach(int slot) {
  ColliderSlot& s = _colliders[static_cast<std::size_t>(slot)];
  if (s.trigger || s.body < 0) {
    MakeStandalone(slot);
    return -1;
  }
  _bodies[static_cast<std::size_t>(s.body)].solids.push_back(slot);
  return s.body;
}

int PhysicsScene::Detach(int slot) {
  ColliderSlot& s = _colliders[static_cast<std::size_t>(slot)];
  if (s.object) {
    _dynamics->removeCollisionObject(s.object.get());
    s.object.reset();
    return -1;
  }
  if (s.body < 0) return -1;
  std::erase(_bodies[static_cast<std::size_t>(s.body)].solids, slot);
  return s.body;
}

void PhysicsScene::Register(Collider& collider) {
  if (collider._slot >= 0) return;
  const int slot = NewColliderSlot();
  ColliderSlot& s = _colliders[static_cast<std::size_t>(slot)];
  s.collider = collider;
  s.serial = _nextSerial++;
  s.trigger = collider.isTrigger();
  s.layer = collider.layer();
  s.scale = collider.transform().lossyScale();
  s.desc = collider.Describe(s.scale);
  s.body = BodyFor(s);
  s.shape = BuildBulletShape(s.desc);
  collider._slot = slot;
  collider._physics = &_owner;
  const int rebuild = Attach(slot);
  if (rebuild >= 0) RebuildBody(rebuild);
}

void PhysicsScene::Unregister(Collider& collider) {
  const int slot = collider._slot;
  if (slot < 0) return;
  const int rebuild = Detach(slot);
  if (rebuild >= 0) RebuildBody(rebuild);  // before the shape it used goes
  _colliders[static_cast<std::size_t>(slot)] = ColliderSlot{};
  _freeColliders.push_back(slot);
  collider._slot = -1;
  collider._physics = nullptr;
}

void PhysicsScene::Rebuild(Collider& collider) {
  const int slot = collider._slot;
  if (slot < 0) return;
  const int before = Detach(slot);
  ColliderSlot& s = _colliders[static_cast<std::size_t>(slot)];
  std::unique_ptr<btCollisionShape> old = std::move(s.shape);  // freed once no body uses it
  s.trigger = collider.isTrigger();
  s.scale = collider.transform().lossyScale();
  s.desc = collider.Describe(s.scale);
  s.shape = BuildBulletShape(s.desc);
  const int after = Attach(slot);
  if (before >= 0) RebuildBody(before);
  if (after >= 0 && after != before) RebuildBody(after);
}

// ---- bodies -------------------------------------------------------------------------------------

void PhysicsScene::Register(Rigidbody& rigidbody) {
  if (rigidbody._slot >= 0) return;
  const int slot = NewBodySlot();
  BodySlot& b = _bodies[static_cast<std::size_t>(slot)];
  b.rigidbody = rigidbody;
  b.serial = _nextSerial++;
  b.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, nullptr));
  b.body->setUserIndex(-1);
  b.body->setUserIndex2(slot);
  rigidbody._slot = slot;
  rigidbody._physics = &_owner;
  rigidbody._body = b.body.get();

  // Colliders beneath whose nearest body is now this one move over to it.
  _scratch.clear();
  const GameObject& root = rigidbody.gameObject();
  for (std::size_t i = 0; i < _colliders.size(); ++i) {
    ColliderSlot& s = _colliders[i];
    const Collider* c = s.collider.Get();
    if (!c || s.body == slot || s.desc.kind == ShapeKind::Plane) continue;
    const GameObject& o = c->gameObject();
    if (&o != &root && !o.IsChildOf(root)) continue;
    if (FindBodyFor(o) != slot) continue;
    const int before = Detach(static_cast<int>(i));
    if (before >= 0) _scratch.push_back(before);
    s.body = slot;
    Attach(static_cast<int>(i));
  }
  RebuildBody(slot);
  for (int other : _scratch) RebuildBody(other);

  btRigidBody& body = *b.body;
  if (!rigidbody._isKinematic) {
    body.setLinearVelocity(ToBullet(rigidbody._velocity) * body.getLinearFactor());
    body.setAngularVelocity(ToBullet(rigidbody._angularVelocity) * body.getAngularFactor());
  }
}

void PhysicsScene::Unregister(Rigidbody& rigidbody) {
  const int slot = rigidbody._slot;
  if (slot < 0) return;
  BodySlot& b = _bodies[static_cast<std::size_t>(slot)];
  if (b.inWorld) _dynamics->removeRigidBody(b.body.get());
  b.inWorld = false;
  rigidbody._velocity = ToGlm(b.body->getLinearVelocity());
  rigidbody._angularVelocity = ToGlm(b.body->getAngularVelocity());
  b.rigidbody.Reset();  // no longer found by FindBodyFor

  // Its colliders go to the next body up, or become static.
  _scratch.clear();
  for (std::size_t i = 0; i < _colliders.size(); ++i) {
    ColliderSlot& s = _colliders[i];
    if (s.body != slot || !s.collider.Get()) continue;
    Detach(static_cast<int>(i));
    s.body = BodyFor(s);
    const int after = Attach(static_cast<int>(i));
    if (after >= 0 && std::find(_scratch.begin(), _scratch.end(), after) == _scratch.end()) _scratch.push_back(after);
  }
  b.solids.clear();
  b.body.reset();  // before the compound shape it uses
  b.compound.reset();
  b = BodySlot{};
  _freeBodies.push_back(slot);
  rigidbody._slot = -1;
  rigidbody._body = nullptr;
  rigidbody._physics = nullptr;
  for (int other : _scratch) RebuildBody(other);
}

void PhysicsScene::RebuildBody(int index) {
  BodySlot& b = _bodies[static_cast<std::size_t>(index)];
  const Rigidbody* rb = b.rigidbody.Get();
  if (!rb) return;
  btRigidBody& body = *b.body;
  if (b.inWorld) _dynamics->removeRigidBody(&body);
  b.inWorld = false;

  const Transform& t = rb->transform();
  const glm::vec3 position = t.position();
  const glm::quat rotation = t.rotation();
  const btTransform pose = ToBullet(position, rotation);
  const btTransform toLocal = pose.inverse();

  // One centred collider is the body's shape itself; anything else is a compound.
  btCollisionShape* shape = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  if (b.solids.size() == 1) {
    const ColliderSlot& s = _colliders[static_cast<std::size_t>(b.solids[0])];
    glm::vec3 p;
    glm::quat r;
    ColliderPose(*s.collider.Get(), s, p, r);
    const btTransform local = toLocal * ToBullet(p, r);
    const btQuaternion q = local.getRotation();
    if (local.getOrigin().length() < kOffsetEpsilon && std::fabs(std::fabs(q.w()) - 1.0f) < 1e-6f) {
      shape = s.shape.get();
    }
  }
  if (!shape) {
    compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
    for (int solid : b.solids) {
      const ColliderSlot& s = _colliders[static_cast<std::size_t>(solid)];
      glm::vec3 p;
      glm::quat r;
      ColliderPose(*s.collider.Get(), s, p, r);
      compound->addChildShape(toLocal * ToBullet(p, r), s.shape.get());
    }
    shape = compound.get();
  }
  body.setCollisionShape(shape);
  b.compound = std::move(compound);  // the previous compound goes now that nothing uses it

  b.kinematic = rb->isKinematic();
  b.mass = rb->mass();
  b.layer = rb->gameObject().layer();
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  if (b.kinematic) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    if (b.solids.empty()) {
      inertia.setValue(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);  // a 0.5 m ball's
    } else {
      shape->calculateLocalInertia(b.mass, inertia);
    }
    body.setMassProps(b.mass, inertia);
  }
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  body.updateInertiaTensor();
  ApplyBodySettings(b, *rb);
  Rigidbody& writable = *b.rigidbody.Get();
  writable._syncedPosition = position;
  writable._syncedRotation = rotation;

  // A kinematic body with nothing solid has nothing to do in Bullet.
  if (!b.kinematic || !b.solids.empty()) {
    AddToWorld(body, index);
    b.inWorld = true;
  }
  if (!b.kinematic) body.forceActivationState(ACTIVE_TAG);
  body.setDeactivationTime(0.0f);
}

void PhysicsScene::ApplyBodySettings(BodySlot& b, const Rigidbody& rb) {
  btRigidBody& body = *b.body;
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setDamping(DampingFor(rb.drag()), DampingFor(rb.angularDrag()));
  body.setLinearFactor(LinearFactor(rb.constraints()));
  body.setAngularFactor(AngularFactor(rb.constraints()));
  body.setSleepingThresholds(kSleepLinear, kSleepAngular);
  if (!b.kinematic) body.setGravity(rb.useGravity() ? ToBullet(_gravity) : btVector3(0, 0, 0));
  if (!b.solids.empty()) {
    const PhysicsMaterial& m = _colliders[static_cast<std::size_t>(b.solids[0])].collider.Get()->material();
    body.setFriction(m.friction);
    body.setRestitution(m.bounciness);
  }
  float ccd = 0.0f;
  if (rb.continuousCollision() && body.getCollisionShape()) {
    btVector3 lo;
    btVector3 hi;
    btTransform identity;
    identity.setIdentity();
    body.getCollisionShape()->getAabb(identity, lo, hi);
    const btVector3 half = 0.5f * (hi - lo);
    ccd = std::max(0.0f, half[half.minAxis()]);
  }
  body.setCcdMotionThreshold(0.5f * ccd);
  body.setCcdSweptSphereRadius(0.8f * ccd);
}

void PhysicsScene::SettingsChanged(Rigidbody& rigidbody) {
  if (rigidbody._slot < 0) return;
  BodySlot& b = _bodies[static_cast<std::size_t>(rigidbody._slot)];
  if (b.kinematic != rigidbody.isKinematic() || b.mass != rigidbody.mass()) {
    RebuildBody(rigidbody._slot);
    return;
  }
  ApplyBodySettings(b, rigidbody);
  if (!b.kinematic) b.body->activate(true);
}

Rigidbody* PhysicsScene::AttachedBody(const Collider& collider) const {
  if (collider._slot < 0) return nullptr;
  const int body = _colliders[static_cast<std::size_t>(collider._slot)].body;
  return body >= 0 ? _bodies[static_cast<std::size_t>(body)].rigidbody.Get() : nullptr;
}

void PhysicsScene::SetGravity(const glm::vec3& gravity) {
  _gravity = gravity;
  _dynamics->setGravity(ToBullet(gravity));
  for (BodySlot& b : _bodies) {
    const Rigidbody* rb = b.rigidbody.Get();
    if (!rb || b.kinematic) continue;
    b.body->setGravity(rb->useGravity() ? ToBullet(gravity) : btVector3(0, 0, 0));
    b.body->activate(true);
  }
}

void PhysicsScene::Refilter() {
  for (ColliderSlot& s : _colliders) {
    if (s.object) Readd(*s.object, -1);
  }
  for (std::size_t i = 0; i < _bodies.size(); ++i) {
    if (_bodies[i].inWorld) Readd(*_bodies[i].body, static_cast<int>(i));
  }
}

}  // namespace engine::physics
