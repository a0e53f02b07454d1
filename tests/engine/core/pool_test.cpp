/*
 * Checks a pool's life cycle: warming, spawning, growing when empty, taking copies back, restoring
 * their shape and forgetting destroyed ones. Each test builds a fresh PoolScene, whose pool makes
 * copies from the fireball template registered in the same world. The tests follow the waiting,
 * out and grown counts alongside object identity, and step frames where physics or a pending
 * destruction has to catch up.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.h"
#include "engine/testing/expect.h"
#include "engine/testing/harness.h"
#include "pool_fixture.h"

namespace engine::test {
namespace {

using physics::PhysicsWorld;

// Returns the world it was given so that registration can happen inside the initialiser of
// PoolScene's pool, which puts the template in place before the Pool constructor runs.
World& WithFireball(World& world) {
  RegisterFireball(world);
  return world;
}

/// A World with the fireball template and a pool of it.
struct PoolScene {
  // Members are initialised in this order and destroyed in reverse: the world reference needs the
  // harness, and the pool needs both, so the pool also goes away before the world it uses.
  testing::Harness h;
  World& w = h.world();
  Pool pool{WithFireball(w), kFireball};
};

TEST(Pool, SpawnTakesAWaitingCopyPlacesItAndDespawnKeepsIt) {
  PoolScene s;
  auto& [h, w, pool] = s;
  pool.Warm(2);
  EXPECT_EQ(pool.waiting(), 2u);
  EXPECT_EQ(pool.grown(), 0u);
  GameObject& hand = w.CreateObject("Hand");
  hand.transform().SetPosition(glm::vec3(10, 0, 0));
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));

  GameObject& a = pool.Spawn(glm::vec3(1, 2, 3), turned);
  GameObject& b = pool.Spawn(glm::vec3(11, 0, 0), glm::quat(1, 0, 0, 0), &hand);
  EXPECT_NE(&a, &b);
  EXPECT_TRUE(a.activeInHierarchy());
  testing::ExpectNear(a.transform().position(), glm::vec3(1, 2, 3), 1e-5f);
  EXPECT_NEAR(glm::dot(a.transform().rotation(), turned), 1.0f, 1e-5f);
  EXPECT_EQ(b.parent(), &hand);
  // The spawn position is a world position even under a parent: 11 with the hand at 10 leaves a
  // local x of 1.
  testing::ExpectNear(b.transform().localPosition(), glm::vec3(1, 0, 0), 1e-5f);
  EXPECT_EQ(pool.waiting(), 0u);
  EXPECT_EQ(pool.out(), 2u);

  // Exhausted: it grows.
  GameObject& c = pool.Spawn(glm::vec3(0), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(pool.grown(), 1u);
  EXPECT_EQ(pool.out(), 3u);

  // Taken from under the hand, so this also checks that the copy is detached on its way back.
  pool.Despawn(b);
  EXPECT_FALSE(b.activeSelf());
  EXPECT_EQ(b.parent(), nullptr);  // waits at the root, safe from its last holder
  EXPECT_EQ(pool.waiting(), 1u);
  // Were b listed as waiting twice, two later spawns could hand the same object to two holders.
  pool.Despawn(b);  // twice: no change
  EXPECT_EQ(pool.waiting(), 1u);
  EXPECT_EQ(&pool.Spawn(glm::vec3(0), glm::quat(1, 0, 0, 0)), &b);  // the copy comes back
  EXPECT_EQ(b.GetComponent<Lifecycle>()->enables, 3);               // built, spawned, spawned again
  // Disabled once when Warm put the new copy away and once by the first Despawn; the repeated
  // Despawn must not add a third.
  EXPECT_EQ(b.GetComponent<Lifecycle>()->disables, 2);

  GameObject& stranger = w.CreateObject("Stranger");
  // Caught by hand instead of with EXPECT_THROW, so that the argument name and the message can be
  // checked too.
  try {
    pool.Despawn(stranger);
    ADD_FAILURE() << "a foreign object was taken";
  } catch (const ArgumentOutOfRange& e) {
    EXPECT_EQ(e.argument(), "copy");
    EXPECT_NE(std::string(e.what()).find("Fireball"), std::string::npos);
  }
  (void)c;
}

TEST(Pool, ADespawnedCopyLeavesPhysicsAndASpawnedOneTakesPart) {
  PoolScene s;
  auto& [h, w, pool] = s;
  GameObject& fireball = pool.Spawn(glm::vec3(0, 0, 0), glm::quat(1, 0, 0, 0));
  PhysicsWorld& physics = w.Get<PhysicsWorld>();
  h.StepFrames(1);
  // The root's trigger sphere and the core's box; the trail has no collider.
  EXPECT_EQ(physics.colliderCount(), 2u);
  ASSERT_TRUE(physics.Raycast(glm::vec3(0, 5, 0), glm::vec3(0, -1, 0)).has_value());
  pool.Despawn(fireball);
  h.StepFrames(1);
  EXPECT_EQ(physics.colliderCount(), 0u);
  EXPECT_FALSE(physics.Raycast(glm::vec3(0, 5, 0), glm::vec3(0, -1, 0)).has_value());
  GameObject& again = pool.Spawn(glm::vec3(4, 0, 0), glm::quat(1, 0, 0, 0));
  h.StepFrames(1);
  const auto hit = physics.Raycast(glm::vec3(4, 5, 0), glm::vec3(0, -1, 0));
  ASSERT_TRUE(hit.has_value());  // the core box, where the copy now is
  // The ray also crosses the root's trigger sphere, which shares the box's centre, so this expects
  // the solid box to be reported and not the trigger.
  EXPECT_EQ(&hit->collider->gameObject(), again.FindChild("Core"));
  EXPECT_EQ(w.errors().count(), 0u);
}

TEST(Pool, SpawnPutsACopyBackInItsTemplateShape) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*damage)(World&, GameObject& copy);
    bool replaced;  // a fresh copy comes instead
  };
  const Case cases[] = {
      {"RootScaled", [](World&, GameObject& c) { c.transform().SetLocalScale(glm::vec3(3)); }, false},
      {"ChildMovedAway",
       [](World& w, GameObject& c) {
         GameObject& core = *c.FindChild("Core");
         // The core now hangs under a foreign object, so restoring it means finding it again
         // without going through the copy's own children.
         core.SetParent(&w.CreateObject("Elsewhere"));
         core.transform().SetLocalPosition(glm::vec3(7));
       },
       false},
      {"ChildRescaledAndTurned",
       [](World&, GameObject& c) {
         Transform& t = c.FindChild("Core")->transform();
         // A zero scale cannot be undone by dividing or multiplying, so the template's value has
         // to be set outright.
         t.SetLocalScale(glm::vec3(0));
         t.SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(1, 0, 0)));
       },
       false},
      {"ChildActivationChanged",
       [](World&, GameObject& c) {
         c.FindChild("Trail")->SetActive(true);
         c.FindChild("Core")->SetActive(false);
       },
       false},
      {"ChildDestroyed", [](World& w, GameObject& c) { w.Destroy(*c.FindChild("Core")); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PoolScene s;
    auto& [h, w, pool] = s;
    GameObject& first = pool.Spawn(glm::vec3(0), glm::quat(1, 0, 0, 0));
    c.damage(w, first);
    pool.Despawn(first);
    // Gives the core destroyed in the last row a frame to go before the pool is asked for a copy
    // again.
    h.StepFrames(1);

    GameObject& back = pool.Spawn(glm::vec3(0), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(&back == &first, !c.replaced);
    // The pool was never warmed, so the first spawn already counts as one growth; a replacement
    // for the damaged copy makes it two.
    EXPECT_EQ(pool.grown(), c.replaced ? 2u : 1u);
    // A tolerance of zero asks for the template's exact values, here and for the core below, so
    // repeated reuse cannot build up drift.
    testing::ExpectNear(back.transform().localScale(), glm::vec3(0.5f), 0.0f);
    ASSERT_EQ(back.children().size(), 2u);
    const GameObject& core = *back.FindChild("Core");
    testing::ExpectNear(core.transform().localPosition(), glm::vec3(0), 0.0f);
    testing::ExpectNear(core.transform().localScale(), glm::vec3(1), 0.0f);
    EXPECT_EQ(core.transform().localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(core.activeInHierarchy());
    EXPECT_FALSE(back.FindChild("Trail")->activeSelf());
    h.StepFrames(1);
    if (c.replaced) {
      EXPECT_EQ(w.Find(kFireball), &back);  // the damaged copy is gone
    }
    EXPECT_EQ(w.errors().count(), 0u);
  }
}

TEST(Pool, CopiesDestroyedByOthersAreForgotten) {
  PoolScene s;
  auto& [h, w, pool] = s;
  pool.Warm(2);
  GameObject& out = pool.Spawn(glm::vec3(0), glm::quat(1, 0, 0, 0));
  w.Destroy(out);  // its holder destroyed it
  // Checked before any frame is stepped: the count must leave out a copy as soon as its
  // destruction is requested.
  EXPECT_EQ(pool.out(), 0u);
  h.StepFrames(1);
  // Two were warmed and one of them was spawned and destroyed, which leaves one. It is now the
  // sole object named Fireball, so the lookup below must find it, though it is inactive.
  EXPECT_EQ(pool.waiting(), 1u);
  // A waiting copy destroyed from outside (say, with a parent it was never under).
  w.Destroy(*w.Find(kFireball));
  EXPECT_EQ(pool.waiting(), 0u);
  GameObject& fresh = pool.Spawn(glm::vec3(0), glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(fresh.activeInHierarchy());
  // The waiting copy was marked for destruction but no frame has run since, so handing it out
  // would give the caller an object about to vanish.
  EXPECT_FALSE(fresh.destroyPending());
  EXPECT_EQ(pool.grown(), 1u);
  h.StepFrames(1);
  EXPECT_EQ(pool.out(), 1u);
  pool.Warm(1);
  // Clear drops the waiting copies but leaves the spawned one with its holder, hence one still out
  // below.
  pool.Clear();
  h.StepFrames(1);
  EXPECT_EQ(pool.waiting(), 0u);
  EXPECT_EQ(pool.out(), 1u);
  EXPECT_EQ(w.errors().count(), 0u);
}

}  // namespace
}  // namespace engine::test
