/*
 * Each builder places its object before attaching the collider and returns a reference to an
 * object the World created, so a test can go on adjusting it. MakeBall goes through MakeObject,
 * which decides by Kind whether there is a Rigidbody. A test adds ContactLog to the object whose
 * contacts it wants, steps the harness and then reads the counters.
 */
#pragma once
// Small scene builders and a contact journal shared by the physics tests.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/harness.h"

namespace engine::physics::test {

/// Counts every contact callback its object receives and keeps the last collision record.
class ContactLog : public Component {
 public:
  int triggerEnter = 0;
  int triggerStay = 0;
  int triggerExit = 0;
  int collisionEnter = 0;
  int collisionExit = 0;
  std::vector<std::string> lines;  // "<callback> <other object>"
  // Overwritten by enter and exit alike, so after a separation it holds the exit record.
  Collision lastCollision;
  // Optional. It runs after the counter and the line are updated, so a handler that reads this log
  // finds the current contact already in it.
  std::function<void(Collider&)> onTriggerEnter;

 protected:
  void OnTriggerEnter(Collider& other) override {
    ++triggerEnter;
    lines.push_back("TriggerEnter " + other.name());
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay(Collider& other) override {
    ++triggerStay;
    // Each stay callback adds a line too, so the journal keeps growing while an overlap lasts.
    lines.push_back("TriggerStay " + other.name());
  }
  void OnTriggerExit(Collider& other) override {
    ++triggerExit;
    lines.push_back("TriggerExit " + other.name());
  }
  void OnCollisionEnter(const Collision& collision) override {
    ++collisionEnter;
    lastCollision = collision;
    lines.push_back("CollisionEnter " + collision.collider->name());
  }
  void OnCollisionExit(const Collision& collision) override {
    ++collisionExit;
    lastCollision = collision;
    lines.push_back("CollisionExit " + collision.collider->name());
  }
};

enum class Kind { Static, Kinematic, Dynamic };

inline PhysicsWorld& Physics(testing::Harness& h) { return h.world().Get<PhysicsWorld>(); }

/// An object at `position`, with a Rigidbody unless static.
inline GameObject& MakeObject(World& world, const std::string& name, const glm::vec3& position, Kind kind) {
  GameObject& o = world.CreateObject(name);
  o.transform().SetPosition(position);
  // Static means no Rigidbody at all. The other kinds set the flag explicitly: true for Kinematic,
  // false for Dynamic.
  if (kind != Kind::Static) o.AddComponent<Rigidbody>().SetKinematic(kind == Kind::Kinematic);
  return o;
}

/// A 40 × 1 × 40 m static box whose top face is at y = 0.
inline GameObject& MakeGround(World& world) {
  GameObject& ground = world.CreateObject("Ground");
  // The collider takes full sizes, not halves: height 1 centred at -0.5 spans y = -1 to 0.
  ground.transform().SetPosition(glm::vec3(0, -0.5f, 0));
  ground.AddComponent<BoxCollider>(glm::vec3(40, 1, 40));
  return ground;
}

// With the default radius, a ball at rest on MakeGround has its centre at y = 0.5.
inline GameObject& MakeBall(World& world, const std::string& name, const glm::vec3& position, float radius = 0.5f,
                            Kind kind = Kind::Dynamic) {
  GameObject& ball = MakeObject(world, name, position, kind);
  ball.AddComponent<SphereCollider>(radius);
  return ball;
}

}  // namespace engine::physics::test
