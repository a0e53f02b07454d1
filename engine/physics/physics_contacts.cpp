// Contacts of a step: gathered from Bullet's manifolds, then delivered as callbacks.

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/component_calls.h"
#include "engine/physics/physics_scene.h"

namespace engine::physics {

namespace {
using namespace std::string_view_literals;

std::string_view TriggerCallbackName(ContactPhase phase) {
  switch (phase) {
    case ContactPhase::Enter:
      return "OnTriggerEnter"sv;
    case ContactPhase::Stay:
      return "OnTriggerStay"sv;
    case ContactPhase::Exit:
      return "OnTriggerExit"sv;
  }
  // Reached only by a value outside the enum.
  return "OnTrigger"sv;
}

void CallTrigger(World& world, GameObject& object, ContactPhase phase, Collider& other) {
  const std::string_view name = TriggerCallbackName(phase);
  const std::vector<Component*>& listeners = object.contactListeners();
  // By index: a callback may add components to this object.
  for (std::size_t i = 0; i < listeners.size(); ++i) {
    Component& c = *listeners[i];
    // Tested just before each call, because an earlier listener's callback may have disabled or
    // destroyed this one, or deactivated the object.
    if (!ComponentCalls::Listening(c, object)) continue;
    world.Guard(c, name, [&] {
      switch (phase) {
        case ContactPhase::Enter:
          ComponentCalls::TriggerEnter(c, other);
          break;
        case ContactPhase::Stay:
          ComponentCalls::TriggerStay(c, other);
          break;
        case ContactPhase::Exit:
          ComponentCalls::TriggerExit(c, other);
          break;
      }
    });
  }
}

// Takes Enter and Exit only: any other phase would be delivered as Exit, so DeliverEvents drops
// Stay for solid pairs beforehand.
void CallCollision(World& world, GameObject& object, ContactPhase phase, const Collision& collision) {
  const bool enter = phase == ContactPhase::Enter;
  const std::vector<Component*>& listeners = object.contactListeners();
  for (std::size_t i = 0; i < listeners.size(); ++i) {
    Component& c = *listeners[i];
    if (!ComponentCalls::Listening(c, object)) continue;
    world.Guard(c, enter ? "OnCollisionEnter"sv : "OnCollisionExit"sv, [&] {
      if (enter) {
        ComponentCalls::CollisionEnter(c, collision);
      } else {
        ComponentCalls::CollisionExit(c, collision);
      }
    });
  }
}
}  // namespace

// Feeds the tracker one step from two sources, the manifold points and the trigger pairs found by
// shape tests, and has it derive the events. It reads the impulses the solver left in the
// manifolds, so it belongs after the step has been solved.
void PhysicsScene::CollectContacts() {
  _contacts.BeginStep();
  const int manifolds = _dispatcher->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold& manifold = *_dispatcher->getManifoldByIndexInternal(m);
    const int points = manifold.getNumContacts();
    if (points == 0) continue;
    const btCollisionObject& objectA = *manifold.getBody0();
    const btCollisionObject& objectB = *manifold.getBody1();
    // Both sides, and so the contact rules, are the same for every point unless a side is a
    // compound body, whose points name the child they touch.
    int lastA = -1;
    int lastB = -1;
    bool keep = false;
    bool trigger = false;
    ColliderKey keyA;
    ColliderKey keyB;
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      // A point counts while the shapes touch, or when the solver pushed on it: Bullet stops a
      // closing body short of touching and holds a resting one at about zero distance.
      if (point.getDistance() > 0.0f && point.getAppliedImpulse() <= 0.0f) continue;
      // The point's index picks the child when the object is a compound body, so two points of one
      // manifold can belong to different colliders.
      const int slotA = ColliderSlotOf(objectA, point.m_index0);
      const int slotB = ColliderSlotOf(objectB, point.m_index1);
      if (slotA != lastA || slotB != lastB) {
        lastA = slotA;
        lastB = slotB;
        // Cleared before the early exits below, so that later points with the same two slots skip
        // this block and are rejected by the keep test.
        keep = false;
        if (slotA < 0 || slotB < 0) continue;
        const ColliderSlot& a = _colliders[static_cast<std::size_t>(slotA)];
        const ColliderSlot& b = _colliders[static_cast<std::size_t>(slotB)];
        // Two colliders of one body make no contact with each other. The first test matters
        // because colliders without a body share a negative index and would otherwise look like
        // one body.
        if (a.body >= 0 && a.body == b.body) continue;
        trigger = a.trigger || b.trigger;
        // A trigger pair needs a body on at least one side, a solid pair a dynamic one. A
        // non-dynamic body touching a bodiless collider therefore counts if either is a trigger,
        // and is dropped if both are solid.
        keep = trigger ? (a.body >= 0 || b.body >= 0) : (IsDynamicBody(a.body) || IsDynamicBody(b.body));
        keyA = ColliderKey{slotA, a.serial};
        keyB = ColliderKey{slotB, b.serial};
      }
      if (!keep) continue;
      // Halfway between the two surface points: heights of 0.02 and -0.02 give 0.
      const glm::vec3 where = 0.5f * (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB()));
      // Bullet's normal lies on B and points towards A.
      _contacts.AddPoint(keyA, keyB, trigger, where, ToGlm(point.m_normalWorldOnB), point.getDistance());
    }
  }
  // Trigger pairs decided by a shape test: no manifold, no points.
  for (const TriggerDispatcher::Touch& touch : _dispatcher->touchingTriggers()) {
    // There is no contact point here to name a child, so -1 stands in for the index.
    const int slotA = ColliderSlotOf(*touch.first, -1);
    const int slotB = ColliderSlotOf(*touch.second, -1);
    if (slotA < 0 || slotB < 0) continue;
    const ColliderSlot& a = _colliders[static_cast<std::size_t>(slotA)];
    const ColliderSlot& b = _colliders[static_cast<std::size_t>(slotB)];
    if (a.body >= 0 && a.body == b.body) continue;
    // The same rule as for manifold points, since these pairs bypass the check above.
    if (!(a.trigger || b.trigger) || (a.body < 0 && b.body < 0)) continue;
    _contacts.AddPair(ColliderKey{slotA, a.serial}, ColliderKey{slotB, b.serial}, true);
  }
  // Comes after both sources, because sorting takes pointers into storage that further arrivals
  // could move.
  _contacts.Finish();
}

// Runs the callbacks in the tracker's key order. Callbacks can remove colliders, so both sides are
// checked again for each event rather than once for the list.
void PhysicsScene::DeliverEvents() {
  const std::vector<ContactEvent>& events = _contacts.events();
  for (const ContactEvent& event : events) {
    const TrackedPair& pair = *event.pair;
    if (!pair.trigger && event.phase == ContactPhase::Stay) continue;
    if (!Alive(pair.a) || !Alive(pair.b)) continue;  // left physics: ends silently
    if (pair.trigger) {
      DeliverTrigger(event.phase, pair);
    } else {
      DeliverCollision(event.phase, pair);
    }
  }
}

// Finds the body's object when it is not the collider's own. Null for the same object keeps its
// listeners from hearing one event twice.
GameObject* PhysicsScene::BodyObjectAbove(const GameObject& own, int body) const {
  if (body < 0) return nullptr;
  GameObject* object = _bodies[static_cast<std::size_t>(body)].object;
  return object != &own ? object : nullptr;
}

void PhysicsScene::NotifyTrigger(ContactPhase phase, Collider& self, Collider& other, const ColliderKey& selfKey,
                                 const ColliderKey& otherKey) {
  GameObject& own = self.gameObject();
  // Copied before the callbacks, which may change the slot.
  const int body = _colliders[static_cast<std::size_t>(selfKey.slot)].body;
  CallTrigger(_world, own, phase, other);
  // Either collider may have left physics during the callbacks, and then the body's object is not
  // told.
  if (!Alive(selfKey) || !Alive(otherKey)) return;
  // Looked up after the callbacks, which may have destroyed the body.
  if (GameObject* bodyObject = BodyObjectAbove(own, body)) CallTrigger(_world, *bodyObject, phase, other);
}

// The side with the lower serial hears first. If its callbacks remove either collider, the other
// side gets no call for this event.
void PhysicsScene::DeliverTrigger(ContactPhase phase, const TrackedPair& pair) {
  Collider& a = *_colliders[static_cast<std::size_t>(pair.a.slot)].component;
  Collider& b = *_colliders[static_cast<std::size_t>(pair.b.slot)].component;
  NotifyTrigger(phase, a, b, pair.a, pair.b);
  if (!Alive(pair.a) || !Alive(pair.b)) return;
  NotifyTrigger(phase, b, a, pair.b, pair.a);
}

glm::vec3 PhysicsScene::StepVelocity(int body, bool previous) const {
  // A collider without a body counts as standing still, as does one whose rigidbody is gone.
  if (body < 0) return glm::vec3(0.0f);
  const Rigidbody* rb = _bodies[static_cast<std::size_t>(body)].rigidbody.Get();
  if (!rb) return glm::vec3(0.0f);
  return previous ? rb->_previousStepVelocity : rb->_stepStartVelocity;
}

void PhysicsScene::NotifyCollision(ContactPhase phase, Collider& self, const Collision& collision,
                                   const ColliderKey& selfKey, const ColliderKey& otherKey) {
  GameObject& own = self.gameObject();
  // Read before the callbacks for the same reason as in NotifyTrigger.
  const int body = _colliders[static_cast<std::size_t>(selfKey.slot)].body;
  CallCollision(_world, own, phase, collision);
  if (!Alive(selfKey) || !Alive(otherKey)) return;
  if (GameObject* bodyObject = BodyObjectAbove(own, body)) CallCollision(_world, *bodyObject, phase, collision);
}

void PhysicsScene::DeliverCollision(ContactPhase phase, const TrackedPair& pair) {
  const ColliderSlot& slotA = _colliders[static_cast<std::size_t>(pair.a.slot)];
  const ColliderSlot& slotB = _colliders[static_cast<std::size_t>(pair.b.slot)];
  Collider& a = *slotA.component;
  Collider& b = *slotB.component;
  // Body indices and components are taken from the slots before any callback runs, as a callback
  // may alter the tables.
  const int bodyA = slotA.body;
  const int bodyB = slotB.body;
  // Bullet stops an approaching body one step before its points reach distance 0, so an impact
  // shows in the velocities of this step or of the one before: the faster of the two counts.
  glm::vec3 relative = StepVelocity(bodyB, false) - StepVelocity(bodyA, false);
  // If a body came in at 10 against a wall and this step already starts at 0, the squared speeds
  // 100 and 0 select the earlier velocity. Comparing squares gives the same choice without a root.
  // Exit keeps the velocity of this step.
  if (phase == ContactPhase::Enter) {
    const glm::vec3 before = StepVelocity(bodyB, true) - StepVelocity(bodyA, true);
    if (glm::dot(before, before) > glm::dot(relative, relative)) relative = before;
  }
  // An Exit pair is the record of the step before, whose points no longer touch, so none are
  // passed on.
  const int points = phase == ContactPhase::Exit ? 0 : pair.pointCount;

  // What a hears about b: stored normals already point from b towards a.
  Collision forA;
  forA.collider = &b;
  forA.gameObject = &b.gameObject();
  // The body index is tested first because it is negative for a collider without a body, which
  // then reports a null rigidbody.
  forA.rigidbody = bodyB >= 0 ? _bodies[static_cast<std::size_t>(bodyB)].rigidbody.Get() : nullptr;
  forA.relativeVelocity = relative;
  forA.contactCount = points;
  for (int i = 0; i < points; ++i)
    forA.contacts[static_cast<std::size_t>(i)] = pair.points[static_cast<std::size_t>(i)];

  Collision forB;
  forB.collider = &a;
  forB.gameObject = &a.gameObject();
  forB.rigidbody = bodyA >= 0 ? _bodies[static_cast<std::size_t>(bodyA)].rigidbody.Get() : nullptr;
  // Seen from the other side, the velocity and the normals change sign: (-10, 0, 0) for a is (10,
  // 0, 0) for b, and a normal of (1, 0, 0) becomes (-1, 0, 0).
  forB.relativeVelocity = -relative;
  forB.contactCount = points;
  for (int i = 0; i < points; ++i) {
    ContactPoint mirrored = pair.points[static_cast<std::size_t>(i)];
    mirrored.normal = -mirrored.normal;
    forB.contacts[static_cast<std::size_t>(i)] = mirrored;
  }

  // Both descriptions are complete before this first callback, so b hears the same impact even if
  // a's listeners change velocities.
  NotifyCollision(phase, a, forA, pair.a, pair.b);
  // The description for b points at a's collider and object, so it must not be delivered once
  // either side has gone.
  if (!Alive(pair.a) || !Alive(pair.b)) return;
  NotifyCollision(phase, b, forB, pair.b, pair.a);
}

}  // namespace engine::physics
