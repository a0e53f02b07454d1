// Spawning and despawning from a warm pool allocates nothing: operator new, malloc and Bullet's
// allocator all counted. Its own program, since it links the counting allocator.

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/physics/plane_collider.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/harness.h"
#include "engine/testing/physics/bullet_alloc_hook.h"
#include "pool_fixture.h"

namespace engine::test {
namespace {

using testing::AllocationCounter;

// Bullet's allocator is routed through the counter before any Bullet object exists.
const bool bulletHooked = testing::HookBulletAllocator();

// Counts the trigger contacts it hears.
struct Hits : Component {
  int enters = 0;
  int exits = 0;
  void OnTriggerEnter(physics::Collider&) override { ++enters; }
  void OnTriggerExit(physics::Collider&) override { ++exits; }
};

TEST(PoolAllocation, SpawnAndDespawnFromAWarmPoolAllocateNothing) {
  ASSERT_TRUE(bulletHooked);
  testing::Harness h(1, 0.02f);
  World& w = h.world();
  RegisterFireball(w);
  w.CreateObject("Pitch").AddComponent<physics::PlaneCollider>();
  // A kinematic target the fireballs are spawned into: each spawn is a contact that begins.
  GameObject& target = w.CreateObject("Target");
  target.transform().SetPosition(glm::vec3(0, 1, 0));
  target.AddComponent<physics::Rigidbody>().SetKinematic(true);
  target.AddComponent<physics::SphereCollider>(1.0f).SetTrigger(true);
  Hits& hits = target.AddComponent<Hits>();
  GameObject& hand = w.CreateObject("Hand");

  Pool pool(w, kFireball);
  pool.Warm(6);
  h.StepFrames(1);  // the copies' Bullet objects take their place

  std::vector<GameObject*> live;
  live.reserve(8);
  auto round = [&] {
    for (int i = 0; i < 6; ++i) {
      GameObject* parent = i % 2 == 0 ? nullptr : &hand;
      live.push_back(&pool.Spawn(glm::vec3(0.15f * static_cast<float>(i), 1, 0), glm::quat(1, 0, 0, 0), parent));
    }
    h.StepFrames(2);
    for (GameObject* copy : live) pool.Despawn(*copy);
    live.clear();
    h.StepFrames(1);
  };
  round();  // the hand's list of children grows to three once
  const int entersBefore = hits.enters;

  constexpr int kRounds = 20;
  AllocationCounter allocations;
  for (int i = 0; i < kRounds; ++i) round();
  allocations.Stop();

  EXPECT_EQ(allocations.count(), 0) << "first allocation of " << allocations.firstSize() << " bytes";
  EXPECT_EQ(pool.grown(), 0u);
  // The copies really took part: each spawn begins a contact of the trigger sphere and of the core.
  EXPECT_EQ(hits.enters - entersBefore, kRounds * 6 * 2);
  EXPECT_EQ(w.errors().count(), 0u);
}

}  // namespace
}  // namespace engine::test
