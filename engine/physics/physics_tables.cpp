// The tables of a PhysicsScene: colliders and bodies entering, leaving and changing physics.

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/bullet_shapes.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_world.h"
#include "engine/time/time.h"

namespace engine::physics {

namespace {
// Bullet's default sleeping thresholds (0.8 m/s, 1 rad/s) would stop a slowly rolling ball.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;
// A compound child closer than this to the body origin (metres) counts as not offset.
constexpr float kOffsetEpsilon = 1e-5f;
// Solid colliders per body that fit without growing its list.
constexpr std::size_t kSolidsPerBody = 4;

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

// ---- pair flags -------------------------------------------------------------------------------

int PhysicsScene::ObjectFlags(const ColliderSlot& s) const {
  int flags = s.live ? PairFlags::kLive : 0;
  if (s.trigger) flags |= PairFlags::kTrigger;
  if (s.body >= 0) flags |= PairFlags::kHasBody | ((s.body + 1) << PairFlags::kBodyShift);
  return flags;
}

int PhysicsScene::BodyFlags(int body) const {
  const BodySlot& b = _bodies[static_cast<std::size_t>(body)];
  int flags = PairFlags::kHasBody | ((body + 1) << PairFlags::kBodyShift);
  // A body without solid colliders has nothing to touch (its triggers are objects of their own).
  if (b.enabled && b.inWorld && !b.built.empty()) flags |= PairFlags::kLive;
  if (!b.kinematic) flags |= PairFlags::kDynamic;
  return flags;
}

// ---- colliders ----------------------------------------------------------------------------------

void PhysicsScene::MakeObject(int slot) {
  ColliderSlot& s = _colliders[static_cast<std::size_t>(slot)];
  s.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *s.object;
  o.setCollisionShape(s.shape.get());
  o.setUserIndex(slot);
  o.setUserIndex2(-1);
  o.setUserIndex3(0);
  ApplyObjectKind(s);
}

void PhysicsScene::ApplyObjectKind(ColliderSlot& s) {
  btCollisionObject& o = *s.object;
  const PhysicsMaterial& m = s.collider.Get()->material();
  o.setFriction(m.friction);
  o.setRestitution(m.bounciness);
  if (s.trigger) {
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o.forceActivationState(DISABLE_DEACTIVATION);  // keeps reporting while bodies sleep in it
  } else {
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o.forceActivationState(ISLAND_SLEEPING);  // like Bullet's own static bodies
  }
}

void PhysicsScene::UpdateAttachment(int slot) {
  ColliderSlot& s = _colliders[static_cast<std::size_t>(slot)];
  const bool wantLive = s.enabled && s.standalone();
  const bool wantMember = s.enabled && !s.standalone();
  if (s.member >= 0 && (!wantMember || s.member != s.body)) {
    _bodies[static_cast<std::size_t>(s.member)].dirty = true;
    _anyDirty = true;
  }
  if (wantMember && s.member != s.body) {
    _bodies[static_cast<std::size_t>(s.body)].dirty = true;
    _anyDirty = true;
  }
  if (wantLive && !s.object) MakeObject(slot);
  const bool becameLive = wantLive && !s.live;
  s.live = wantLive;
  if (!s.object) return;
  const int flags = ObjectFlags(s);
  if (!s.objectInWorld) {
    s.object->setUserIndex3(flags);
    if (becameLive) _pending.push_back(Entry{false, slot, s.serial});
    return;
  }
  if (!becameLive && flags == s.object->getUserIndex3()) return;
  if (becameLive) {
    // Back from parking: where its object is now.
    ColliderPose(s, s.pushedPosition, s.pushedRotation);
    s.object->setWorldTransform(ToBullet(s.pushedPosition, s.pushedRotation));
    s.seenVersion = s.transform->poseVersion();
    _dynamics->updateSingleAabb(s.object.get());
  }
  s.object->setUserIndex3(flags);
  Recollide(*s.object);
}

void PhysicsScene::Enable(Collider& collider) {
  int slot = collider._slot;
  if (slot < 0) {
    slot = NewColliderSlot();
    ColliderSlot& s = _colliders[static_cast<std::size_t>(slot)];
    s.collider = collider;
    s.component = &collider;
    s.transform = &collider.transform();
    s.scale = collider.transform().lossyScale();
    s.desc = collider.Describe(s.scale);
    s.shape = BuildBulletShape(s.desc);
    collider._slot = slot;
    collider._physics = &_owner;
  } else {
    // Its object may have been scaled while parked.
    ColliderSlot& s = _colliders[static_cast<std::size_t>(slot)];
    const glm::vec3 scale = collider.transform().lossyScale();
    if (scale != s.scale || collider.Describe(scale) != s.desc) Rebuild(collider);
  }
  ColliderSlot& s = _colliders[static_cast<std::size_t>(slot)];
  if (s.enabled) return;
  s.enabled = true;
  ++_enabledColliders;
  s.serial = _nextSerial++;
  s.trigger = collider.isTrigger();
  s.layer = collider.layer();
  s.body = BodyFor(s);
  UpdateAttachment(slot);
}

void PhysicsScene::Disable(Collider& collider) {
  const int slot = collider._slot;
  if (slot < 0) return;
  ColliderSlot& s = _colliders[static_cast<std::size_t>(slot)];
  if (!s.enabled) return;
  s.enabled = false;
  --_enabledColliders;
  UpdateAttachment(slot);
}

void PhysicsScene::Release(Collider& collider) {
  const int slot = collider._slot;
  if (slot < 0) return;
  Disable(collider);
  FreeColliderSlot(slot);
  collider._slot = -1;
  collider._physics = nullptr;
}

void PhysicsScene::FreeColliderSlot(int slot) {
  ColliderSlot& s = _colliders[static_cast<std::size_t>(slot)];
  s.collider.Reset();  // no longer counted as anyone's
  // A body whose Bullet shape still uses this shape is rebuilt without it first.
  if (s.member >= 0) ResolveBody(s.member, true);
  if (s.objectInWorld) _dynamics->removeCollisionObject(s.object.get());
  s = ColliderSlot{};
  _freeColliders.push_back(slot);
}

void PhysicsScene::Rebuild(Collider& collider) {
  const int slot = collider._slot;
  if (slot < 0) return;
  ColliderSlot& s = _colliders[static_cast<std::size_t>(slot)];
  const bool trigger = collider.isTrigger();
  if (trigger != s.trigger) {
    s.trigger = trigger;
    if (s.object) ApplyObjectKind(s);
    UpdateAttachment(slot);
  }
  s.scale = collider.transform().lossyScale();
  const ShapeDesc desc = collider.Describe(s.scale);
  if (desc != s.desc && s.member < 0 && s.shape && ReshapeBulletShape(*s.shape, s.desc, desc)) {
    // A standalone sphere or box resized in place (a scale tween): the pairs stay, the bounds
    // move. Their collision algorithms go: a persistent manifold refreshes its points from the
    // bodies' motion only, so points found at the old size would outlive a shrink.
    s.desc = desc;
    if (s.object && s.objectInWorld) {
      _dynamics->updateSingleAabb(s.object.get());
      if (btBroadphaseProxy* handle = s.object->getBroadphaseHandle())
        _broadphase->getOverlappingPairCache()->cleanProxyFromPairs(handle, _dispatcher.get());
    }
  } else if (desc != s.desc) {
    std::unique_ptr<btCollisionShape> old = std::move(s.shape);  // freed once nothing uses it
    s.desc = desc;
    s.shape = BuildBulletShape(desc);
    if (s.object) {
      s.object->setCollisionShape(s.shape.get());
      if (s.objectInWorld) {
        _dynamics->updateSingleAabb(s.object.get());
        Recollide(*s.object);
      }
    }
    if (s.member >= 0) ResolveBody(s.member, true);
  } else if (s.object) {
    ApplyObjectKind(s);  // the material may have changed
  }
  if (s.member >= 0) {
    BodySlot& b = _bodies[static_cast<std::size_t>(s.member)];
    if (const Rigidbody* rb = b.rigidbody.Get()) ApplyBodySettings(b, *rb);
  }
}

void PhysicsScene::Rehome(const GameObject& root) {
  for (std::size_t i = 0; i < _colliders.size(); ++i) {
    ColliderSlot& s = _colliders[i];
    const Collider* c = s.collider.Get();
    if (!c || s.desc.kind == ShapeKind::Plane) continue;
    const GameObject& o = c->gameObject();
    if (&o != &root && !o.IsChildOf(root)) continue;
    const int body = FindBodyFor(o);
    if (body == s.body) continue;
    s.body = body;
    UpdateAttachment(static_cast<int>(i));
  }
}

// ---- bodies -------------------------------------------------------------------------------------

void PhysicsScene::Enable(Rigidbody& rigidbody) {
  int slot = rigidbody._slot;
  if (slot < 0) {
    slot = NewBodySlot();
    BodySlot& b = _bodies[static_cast<std::size_t>(slot)];
    b.rigidbody = rigidbody;
    b.component = &rigidbody;
    b.object = &rigidbody.gameObject();
    b.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, _emptyShape.get()));
    b.body->setUserIndex(-1);
    b.body->setUserIndex2(slot);
    b.body->setUserIndex3(0);
    b.built.reserve(kSolidsPerBody);
    b.rebuild = true;
    b.dirty = true;
    _anyDirty = true;
    rigidbody._slot = slot;
    rigidbody._physics = &_owner;
    _pending.push_back(Entry{true, slot, 0});
  }
  BodySlot& b = _bodies[static_cast<std::size_t>(slot)];
  if (b.enabled) return;
  b.enabled = true;
  ++_enabledBodies;
  rigidbody._body = b.body.get();
  btRigidBody& body = *b.body;
  if (!b.kinematic) {
    body.setLinearVelocity(ToBullet(rigidbody._velocity) * body.getLinearFactor());
    body.setAngularVelocity(ToBullet(rigidbody._angularVelocity) * body.getAngularFactor());
  }
  if (b.inWorld) {
    // Back from parking, where its Transform is now.
    PlaceBody(b, rigidbody);
    body.forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
    _dynamics->updateSingleAabb(&body);
    body.setUserIndex3(BodyFlags(slot));
    Recollide(body);
  }
  b.dirty = true;
  _anyDirty = true;
  Rehome(rigidbody.gameObject());
}

void PhysicsScene::ParkBody(BodySlot& b, Rigidbody& rigidbody) {
  btRigidBody& body = *b.body;
  rigidbody._velocity = ToGlm(body.getLinearVelocity());
  rigidbody._angularVelocity = ToGlm(body.getAngularVelocity());
  rigidbody._body = nullptr;
  body.setUserIndex3(BodyFlags(rigidbody._slot));
  if (!b.inWorld) return;
  Recollide(body);  // not live: drops its pairs
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  body.forceActivationState(DISABLE_SIMULATION);
}

void PhysicsScene::Disable(Rigidbody& rigidbody) {
  const int slot = rigidbody._slot;
  if (slot < 0) return;
  BodySlot& b = _bodies[static_cast<std::size_t>(slot)];
  if (!b.enabled) return;
  b.enabled = false;
  --_enabledBodies;
  ParkBody(b, rigidbody);
  // Its colliders go to the next body up, or become static.
  for (std::size_t i = 0; i < _colliders.size(); ++i) {
    ColliderSlot& s = _colliders[i];
    if (s.body != slot || !s.collider.Get()) continue;
    s.body = BodyFor(s);
    UpdateAttachment(static_cast<int>(i));
  }
}

void PhysicsScene::Release(Rigidbody& rigidbody) {
  const int slot = rigidbody._slot;
  if (slot < 0) return;
  Disable(rigidbody);
  BodySlot& b = _bodies[static_cast<std::size_t>(slot)];
  if (b.inWorld) _dynamics->removeRigidBody(b.body.get());
  for (int member : b.built) _colliders[static_cast<std::size_t>(member)].member = -1;
  b.body.reset();  // before the compound shape it uses
  b.compound.reset();
  b = BodySlot{};
  _freeBodies.push_back(slot);
  rigidbody._slot = -1;
  rigidbody._body = nullptr;
  rigidbody._physics = nullptr;
}

void PhysicsScene::SettingsChanged(Rigidbody& rigidbody) {
  if (rigidbody._slot < 0) return;
  BodySlot& b = _bodies[static_cast<std::size_t>(rigidbody._slot)];
  if (b.kinematic != rigidbody.isKinematic() || b.mass != rigidbody.mass()) {
    ResolveBody(rigidbody._slot, true);
    return;
  }
  ApplyBodySettings(b, rigidbody);
  if (!b.kinematic && b.enabled) b.body->activate(true);
}

void PhysicsScene::ResolveBody(int index, bool force) {
  BodySlot& b = _bodies[static_cast<std::size_t>(index)];
  if (!b.rigidbody.Get()) return;
  b.dirty = false;
  // An enabled body is made of its enabled solid colliders. A parked one is built as it will be
  // once its object is active again (its colliders went elsewhere or are parked meanwhile), so
  // that coming back needs no rebuild.
  _scratch.clear();
  for (std::size_t i = 0; i < _colliders.size(); ++i) {
    const ColliderSlot& s = _colliders[i];
    const Collider* c = s.collider.Get();
    if (!c) continue;
    const bool member =
        b.enabled ? s.enabled && s.body == index && !s.standalone()
                  : !s.trigger && s.desc.kind != ShapeKind::Plane && FindBodyFor(c->gameObject(), true) == index;
    if (member) _scratch.push_back(static_cast<int>(i));
  }
  if (!force && !b.rebuild && _scratch == b.built) return;
  for (int member : b.built) _colliders[static_cast<std::size_t>(member)].member = -1;
  b.built.assign(_scratch.begin(), _scratch.end());
  for (int member : b.built) _colliders[static_cast<std::size_t>(member)].member = index;
  RebuildBody(index);
}

void PhysicsScene::PlaceBody(BodySlot& b, const Rigidbody& rigidbody) {
  const Transform& t = rigidbody.transform();
  const btTransform pose = ToBullet(t.position(), t.rotation());
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.syncedVersion = t.poseVersion();
  Rigidbody& writable = *b.rigidbody.Get();
  writable._syncedPosition = t.position();
  writable._syncedRotation = t.rotation();
}

void PhysicsScene::RebuildBody(int index) {
  BodySlot& b = _bodies[static_cast<std::size_t>(index)];
  const Rigidbody* rb = b.rigidbody.Get();
  if (!rb) return;
  b.rebuild = false;
  btRigidBody& body = *b.body;

  const Transform& t = rb->transform();
  const btTransform toLocal = ToBullet(t.position(), t.rotation()).inverse();

  // No solid: the shared empty shape. One centred collider: its shape. Anything else: a compound.
  btCollisionShape* shape = nullptr;
  if (b.built.empty()) {
    shape = _emptyShape.get();
  } else if (b.built.size() == 1) {
    const ColliderSlot& s = _colliders[static_cast<std::size_t>(b.built[0])];
    glm::vec3 p;
    glm::quat r;
    ColliderPose(s, p, r);
    const btTransform local = toLocal * ToBullet(p, r);
    const btQuaternion q = local.getRotation();
    if (local.getOrigin().length() < kOffsetEpsilon && std::fabs(std::fabs(q.w()) - 1.0f) < 1e-6f) {
      shape = s.shape.get();
    }
  }
  if (!shape) {
    if (!b.compound) b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.built.size()));
    btCompoundShape& compound = *b.compound;
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    for (int solid : b.built) {
      const ColliderSlot& s = _colliders[static_cast<std::size_t>(solid)];
      glm::vec3 p;
      glm::quat r;
      ColliderPose(s, p, r);
      compound.addChildShape(toLocal * ToBullet(p, r), s.shape.get());
    }
    compound.recalculateLocalAabb();  // removing children never shrinks it
    shape = &compound;
  }
  body.setCollisionShape(shape);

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
    if (b.built.empty()) {
      inertia.setValue(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);  // a 0.5 m ball's
    } else {
      shape->calculateLocalInertia(b.mass, inertia);
    }
    body.setMassProps(b.mass, inertia);
  }
  PlaceBody(b, *rb);
  body.updateInertiaTensor();
  ApplyBodySettings(b, *rb);

  // A body enters Bullet's world at its first build and stays there until it is released: a later
  // change of kind, gravity or solid colliders is made in place, since taking it out and back in
  // would allocate a new broadphase proxy each time.
  const bool entering = !b.inWorld;
  b.inWorld = true;
  body.setUserIndex3(BodyFlags(index));  // Bullet pairs it by these flags
  if (entering) {
    AddToWorld(body, b.layer, index);
  } else {
    _dynamics->RelistBody(body);
    _dynamics->updateSingleAabb(&body);
    SetFilter(body, b.layer);  // its pairs were made for its old shape and kind
  }
  if (b.enabled) {
    body.forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
  } else {
    body.forceActivationState(DISABLE_SIMULATION);
  }
}

void PhysicsScene::ApplyBodySettings(BodySlot& b, const Rigidbody& rb) {
  btRigidBody& body = *b.body;
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setDamping(DampingFor(rb.drag()), DampingFor(rb.angularDrag()));
  body.setLinearFactor(LinearFactor(rb.constraints()));
  body.setAngularFactor(AngularFactor(rb.constraints()));
  body.setSleepingThresholds(kSleepLinear, kSleepAngular);
  if (!b.kinematic) body.setGravity(rb.useGravity() ? ToBullet(_gravity) : btVector3(0, 0, 0));
  if (!b.built.empty()) {
    const PhysicsMaterial& m = _colliders[static_cast<std::size_t>(b.built[0])].collider.Get()->material();
    body.setFriction(m.friction);
    body.setRestitution(m.bounciness);
  }
  float ccd = 0.0f;
  if (rb.continuousCollision() && !b.built.empty()) {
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

}  // namespace engine::physics
