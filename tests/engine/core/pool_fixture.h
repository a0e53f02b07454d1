#pragma once
// A projectile template for the pool tests: a body without gravity with a trigger sphere, a solid
// "Core" box child (centred, so the body's shape is the box itself: a compound body would have
// Bullet allocate its child algorithms for every new contact pair), a "Trail" child that the
// template builds inactive, and a Lifecycle counter.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/pool.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine::test {

struct Lifecycle : Component {
  int enables = 0;
  int disables = 0;
  int starts = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  void Start() override { ++starts; }
};

inline constexpr const char* kFireball = "Fireball";

inline void RegisterFireball(World& world) {
  world.Get<Templates>().Register(kFireball, [](World& w, GameObject* parent) -> GameObject& {
    GameObject& root = w.CreateObject(kFireball, parent);
    root.SetTag("Projectile");
    root.transform().SetLocalScale(glm::vec3(0.5f));
    root.AddComponent<physics::Rigidbody>().SetUseGravity(false);
    root.AddComponent<physics::SphereCollider>(0.5f).SetTrigger(true);
    root.AddComponent<Lifecycle>();
    GameObject& core = w.CreateObject("Core", &root);
    core.AddComponent<physics::BoxCollider>(glm::vec3(0.4f));
    GameObject& trail = w.CreateObject("Trail", &root);
    trail.SetActive(false);
    return root;
  });
}

}  // namespace engine::test
