// Steady play allocates nothing: after a warm-up, 1000 frames of the physics benchmark scene
// make no allocation of any kind (operator new, malloc, Bullet), with queries in every step and a
// body that keeps leaving and rejoining physics. Its own program, since it links the counting
// allocator.

#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/harness.h"
#include "engine/testing/physics/bullet_alloc_hook.h"
#include "engine/testing/physics/match_scene.h"

namespace {

using engine::testing::AllocationCounter;

// Bullet's allocator is routed through the counter before any Bullet object exists.
const bool bulletHooked = engine::testing::HookBulletAllocator();

// Each fixed step: a ray down onto the pitch and a sphere around the centre spot.
class Prober : public engine::Component {
 public:
  int rayHits = 0;
  std::size_t overlaps = 0;

 protected:
  void Start() override { _found.reserve(32); }
  void FixedUpdate() override {
    auto& physics = world().Get<engine::physics::PhysicsWorld>();
    if (physics.Raycast(glm::vec3(3, 10, 3), glm::vec3(0, -1, 0))) ++rayHits;
    overlaps += physics.OverlapSphere(glm::vec3(0, 1, 0), 6.0f, engine::physics::kAllLayers, _found,
                                      engine::physics::TriggerQuery::Collide);
  }

 private:
  std::vector<engine::physics::Collider*> _found;
};

// Every few fixed steps, deactivates or reactivates a ball with a trigger child (as a pool does).
class Blinker : public engine::Component {
 public:
  explicit Blinker(engine::GameObject& target) : _target(target) {}
  int toggles = 0;

 protected:
  void FixedUpdate() override {
    if (++_steps % 7 != 0) return;
    _target.SetActive(!_target.activeSelf());
    ++toggles;
  }

 private:
  engine::GameObject& _target;
  int _steps = 0;
};

TEST(ZeroAllocation, SteadyFramesOfTheBenchSceneAllocateNothing) {
  ASSERT_TRUE(bulletHooked);
  for (const bench::SceneStyle style : {bench::SceneStyle::Planned, bench::SceneStyle::Legacy}) {
    SCOPED_TRACE(style == bench::SceneStyle::Planned ? "Planned" : "Legacy");
    engine::testing::Harness h(1, 1.0f / 60.0f);
    engine::World& w = h.world();
    bench::MatchScene scene(w, style);
    engine::GameObject& spare = w.CreateObject("Spare");
    spare.transform().SetPosition(glm::vec3(5, 0.5f, 5));
    spare.AddComponent<engine::physics::Rigidbody>();
    spare.AddComponent<engine::physics::SphereCollider>(0.5f);
    w.CreateObject("SpareZone", &spare).AddComponent<engine::physics::SphereCollider>(1.0f).SetTrigger(true);
    Prober& prober = w.CreateObject("Prober").AddComponent<Prober>();
    Blinker& blinker = w.CreateObject("Blinker").AddComponent<Blinker>(spare);
    h.StepFrames(300);
    const bench::ContactTotals before = scene.totals();
    const int raysBefore = prober.rayHits;
    const int togglesBefore = blinker.toggles;

    AllocationCounter allocations;
    h.StepFrames(1000);
    allocations.Stop();

    EXPECT_EQ(allocations.count(), 0) << "first allocation of " << allocations.firstSize() << " bytes";
    // The frames did real work: contacts came and went, queries hit, the spare came and went.
    const bench::ContactTotals& after = scene.totals();
    EXPECT_GT(after.triggerEnter, before.triggerEnter);
    EXPECT_GT(after.triggerExit, before.triggerExit);
    EXPECT_GT(after.collisionEnter, before.collisionEnter);
    EXPECT_GT(prober.rayHits, raysBefore + 500);
    EXPECT_GT(prober.overlaps, 0u);
    EXPECT_GT(blinker.toggles, togglesBefore + 50);
    EXPECT_EQ(w.errors().count(), 0u);
  }
}

// Holding a ball (kinematic, solid off) and letting it go, over and over, allocates nothing: the
// body stays in Bullet's world between the two. The ball is swept (continuous collision) and
// falls far enough for its swept contacts to run.
TEST(ZeroAllocation, HoldingAndLettingGoOfABallAllocatesNothing) {
  ASSERT_TRUE(bulletHooked);
  engine::testing::Harness h(1, 1.0f / 60.0f);
  engine::World& w = h.world();
  engine::GameObject& ground = w.CreateObject("Ground");
  ground.transform().SetPosition(glm::vec3(0, -0.5f, 0));
  ground.AddComponent<engine::physics::BoxCollider>(glm::vec3(40, 1, 40));
  engine::GameObject& zone = w.CreateObject("Zone");
  zone.AddComponent<engine::physics::BoxCollider>(glm::vec3(6, 20, 6)).SetTrigger(true);
  engine::GameObject& ball = w.CreateObject("Ball");
  auto& body = ball.AddComponent<engine::physics::Rigidbody>();
  body.SetContinuousCollision(true);
  auto& solid = ball.AddComponent<engine::physics::SphereCollider>(0.3f);
  ball.AddComponent<engine::physics::SphereCollider>(0.35f).SetTrigger(true);
  const auto cycle = [&] {
    body.SetKinematic(true);
    body.SetUseGravity(false);
    solid.SetEnabled(false);
    ball.transform().SetPosition(glm::vec3(0, 6, 0));
    h.StepFrames(5);
    solid.SetEnabled(true);
    body.SetKinematic(false);
    body.SetUseGravity(true);
    h.StepFrames(90);
  };
  for (int i = 0; i < 3; ++i) cycle();

  AllocationCounter allocations;
  for (int i = 0; i < 10; ++i) cycle();
  allocations.Stop();
  EXPECT_EQ(allocations.count(), 0) << "first allocation of " << allocations.firstSize() << " bytes";
  EXPECT_NEAR(ball.transform().position().y, 0.3f, 0.05f);  // it did fall and land each time
  EXPECT_EQ(w.errors().count(), 0u);
}

// Counts the contacts its body starts.
class ContactCounter : public engine::Component {
 public:
  int enters = 0;

 protected:
  void OnCollisionEnter(const engine::physics::Collision& /*collision*/) override { ++enters; }
};

// Balls resting apart on the ground are each an island of their own; pushed into one touching
// row after the warm-up, they form one island larger than any before, and that allocates nothing.
TEST(ZeroAllocation, ALargerIslandThanEverBeforeAllocatesNothing) {
  ASSERT_TRUE(bulletHooked);
  constexpr int kBalls = 40;
  engine::testing::Harness h(1, 1.0f / 60.0f);
  engine::World& w = h.world();
  engine::GameObject& ground = w.CreateObject("Ground");
  ground.transform().SetPosition(glm::vec3(0, -0.5f, 0));
  ground.AddComponent<engine::physics::BoxCollider>(glm::vec3(200, 1, 200));
  std::vector<engine::GameObject*> balls;
  std::vector<ContactCounter*> counters;
  for (int i = 0; i < kBalls; ++i) {
    engine::GameObject& ball = w.CreateObject("Ball");
    ball.transform().SetPosition(glm::vec3(static_cast<float>(i) * 3.0f, 0.5f, 0));
    ball.AddComponent<engine::physics::Rigidbody>();
    ball.AddComponent<engine::physics::SphereCollider>(0.5f);
    counters.push_back(&ball.AddComponent<ContactCounter>());
    balls.push_back(&ball);
  }
  h.StepFrames(60);  // settled, still awake
  int entersBefore = 0;
  for (const ContactCounter* c : counters) entersBefore += c->enters;

  AllocationCounter allocations;
  for (int i = 0; i < kBalls; ++i) {
    balls[static_cast<std::size_t>(i)]->transform().SetPosition(glm::vec3(static_cast<float>(i) * 0.98f, 0.5f, 0));
  }
  h.StepFrames(30);
  allocations.Stop();

  EXPECT_EQ(allocations.count(), 0) << "first allocation of " << allocations.firstSize() << " bytes";
  int entersAfter = 0;
  for (const ContactCounter* c : counters) entersAfter += c->enters;
  EXPECT_GE(entersAfter - entersBefore, 2 * (kBalls - 1));  // every ball met its neighbours
  EXPECT_EQ(w.errors().count(), 0u);
}

// Every fixed step, sets its object's scale from a triangle wave between 0 and 1.5 (a tween).
class Pulser : public engine::Component {
 public:
  int enters = 0;

 protected:
  void OnTriggerEnter(engine::physics::Collider& /*other*/) override { ++enters; }
  void FixedUpdate() override {
    _phase = (_phase + 1) % 60;
    const float s = 1.5f * static_cast<float>(_phase < 30 ? _phase : 60 - _phase) / 30.0f;
    transform().SetLocalScale(glm::vec3(s));
  }

 private:
  int _phase = 0;
};

// Spell effects grow and shrink with colliders on them: a trigger sphere and a solid static box
// rescaled at every step, touching and leaving the bench scene's bodies, allocate nothing.
TEST(ZeroAllocation, CollidersRescaledEveryStepAllocateNothing) {
  ASSERT_TRUE(bulletHooked);
  engine::testing::Harness h(1, 1.0f / 60.0f);
  engine::World& w = h.world();
  bench::MatchScene scene(w, bench::SceneStyle::Planned);
  engine::GameObject& zone = w.CreateObject("GrowingZone");
  zone.transform().SetPosition(glm::vec3(0, 1, 0));
  zone.AddComponent<engine::physics::SphereCollider>(4.0f).SetTrigger(true);
  Pulser& pulse = zone.AddComponent<Pulser>();
  engine::GameObject& wall = w.CreateObject("GrowingWall");
  wall.transform().SetPosition(glm::vec3(2, 1, 2));
  wall.AddComponent<engine::physics::BoxCollider>(glm::vec3(4, 2, 1));
  wall.AddComponent<Pulser>();
  h.StepFrames(300);
  const int entersBefore = pulse.enters;

  AllocationCounter allocations;
  h.StepFrames(600);
  allocations.Stop();

  EXPECT_EQ(allocations.count(), 0) << "first allocation of " << allocations.firstSize() << " bytes";
  EXPECT_GT(pulse.enters, entersBefore + 5) << "the zone kept meeting bodies as it grew";
  EXPECT_EQ(w.errors().count(), 0u);
}

// Keeps the compiler from eliding an allocation whose result is never used.
template <class T>
T* Escape(T* pointer) {
  asm volatile("" : : "g"(pointer) : "memory");
  return pointer;
}

// The counter sees every allocation form the zero-allocation tests rely on.
TEST(ZeroAllocation, TheCounterSeesEveryAllocationForm) {
  struct alignas(64) Wide {
    char bytes[64];
  };
  struct Row {
    const char* form;
    void (*allocate)();
    bool needsMalloc;
  };
  const Row rows[] = {
      {"new", [] { delete Escape(new int(7)); }, false},
      {"new[]", [] { delete[] Escape(new int[3]); }, false},
      {"nothrow new", [] { delete Escape(new (std::nothrow) int(7)); }, false},
      {"aligned new", [] { delete Escape(new Wide); }, false},
      {"aligned new[]", [] { delete[] Escape(new Wide[2]); }, false},
      {"Bullet", [] { btAlignedFree(Escape(btAlignedAlloc(64, 16))); }, false},
      {"malloc", [] { std::free(Escape(std::malloc(24))); }, true},
      {"calloc", [] { std::free(Escape(std::calloc(3, 8))); }, true},
      {"realloc", [] { std::free(Escape(std::realloc(nullptr, 40))); }, true},
      {"aligned_alloc", [] { std::free(Escape(std::aligned_alloc(64, 128))); }, true},
  };
  ASSERT_TRUE(bulletHooked);
  for (const Row& row : rows) {
    if (row.needsMalloc && !engine::testing::CountsMalloc()) continue;
    AllocationCounter allocations;
    row.allocate();
    allocations.Stop();
    EXPECT_EQ(allocations.count(), 1) << row.form;
    EXPECT_GT(allocations.firstSize(), 0u) << row.form;
  }
}

}  // namespace
