// A ball that is caught and released over and over allocates nothing once warm: its body
// switches between kinematic and dynamic, its gravity goes off and on, its solid collider is
// disabled and enabled, and the game's ball also moves into its holder's hands and back, while it
// meets the ground, a goal trigger and a defender. Its own program (counting allocator).

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/harness.h"
#include "engine/testing/physics/bullet_alloc_hook.h"

namespace engine::physics {
namespace {

using engine::testing::AllocationCounter;

const bool bulletHooked = engine::testing::HookBulletAllocator();

/// What changes between holding the ball and letting it go.
struct Switches {
  const char* name;
  bool kind;      // kinematic while held, dynamic when free
  bool gravity;   // no gravity while held
  bool solid;     // solid collider off while held
  bool hands;     // held in the carrier's hands (a child object), else moved by MovePosition
  bool compound;  // the ball also has an offset solid box (a compound body)
};

/// Contacts of the ball's colliders seen by the object this sits on; trigger entries are also
/// counted apart while the ball is kinematic.
class BallContacts : public Component {
 public:
  explicit BallContacts(Rigidbody& ball) : _ball(ball) {}
  int triggerEnter = 0;
  int triggerExit = 0;
  int kinematicTriggerEnter = 0;
  int collisionEnter = 0;

 protected:
  void OnTriggerEnter(Collider& other) override {
    if (other.attachedRigidbody() != &_ball) return;
    ++triggerEnter;
    if (_ball.isKinematic()) ++kinematicTriggerEnter;
  }
  void OnTriggerExit(Collider& other) override {
    if (other.attachedRigidbody() == &_ball) ++triggerExit;
  }
  void OnCollisionEnter(const Collision& collision) override {
    if (collision.rigidbody == &_ball) ++collisionEnter;
  }

 private:
  Rigidbody& _ball;
};

/// Each cycle a carrier runs from x = 0 to x = 6 through the goal with the ball above its head,
/// lets it go with a lob onto the defender's head and runs back while the ball falls to the
/// ground; then it catches the ball again.
class CatchAndRelease : public Component {
 public:
  static constexpr int kHeldSteps = 40;
  static constexpr int kFreeSteps = 75;

  CatchAndRelease(const Switches& switches, Rigidbody& ball, Collider& solid, Rigidbody& carrier, GameObject& hands)
      : _switches(switches), _ball(ball), _solid(solid), _carrier(carrier), _hands(hands) {}
  int catches = 0;
  float lowestFree = 100.0f;

 protected:
  void FixedUpdate() override {
    const int phase = _step % (kHeldSteps + kFreeSteps);
    const bool held = phase < kHeldSteps;
    const float x = held ? 6.0f * static_cast<float>(phase + 1) / kHeldSteps
                         : 6.0f - 6.0f * static_cast<float>(phase + 1 - kHeldSteps) / kFreeSteps;
    _carrier.MovePosition(glm::vec3(x, 0.9f, 0.0f));
    if (phase == 0) Hold(true);
    if (phase == kHeldSteps) Hold(false);
    if (held && !_switches.hands) _ball.MovePosition(glm::vec3(x, 2.2f, 0.0f));
    if (!held) lowestFree = std::min(lowestFree, _ball.transform().position().y);
    ++_step;
  }

 private:
  // In the order the game's ball switches.
  void Hold(bool held) {
    if (_switches.gravity) _ball.SetUseGravity(!held);
    if (_switches.kind) _ball.SetKinematic(held);
    if (_switches.solid) _solid.SetEnabled(!held);
    GameObject& ball = _ball.gameObject();
    if (held) {
      ++catches;
      if (_switches.hands) {
        ball.SetParent(&_hands, true);
        ball.transform().SetLocalPosition(glm::vec3(0.0f));
      }
      return;
    }
    if (_switches.hands) ball.SetParent(nullptr, true);
    _ball.SetVelocity(glm::vec3(0.0f, 2.0f, 4.0f));
    _ball.SetAngularVelocity(glm::vec3(0.0f));
  }

  Switches _switches;
  Rigidbody& _ball;
  Collider& _solid;
  Rigidbody& _carrier;
  GameObject& _hands;
  int _step = 0;
};

TEST(BodySwitching, CatchingAndReleasingABallAllocatesNothingOnceWarm) {
  ASSERT_TRUE(bulletHooked);
  const Switches rows[] = {
      {"Kind", true, false, false, false, false},         {"Gravity", false, true, false, false, false},
      {"Solid", false, false, true, false, false},        {"GameBall", true, true, true, true, false},
      {"CompoundGameBall", true, true, true, true, true},
  };
  for (const Switches& row : rows) {
    SCOPED_TRACE(row.name);
    engine::testing::Harness h(1, 1.0f / 60.0f);
    World& w = h.world();

    GameObject& ground = w.CreateObject("Ground");
    ground.transform().SetPosition(glm::vec3(0, -0.5f, 0));
    ground.AddComponent<BoxCollider>(glm::vec3(60, 1, 60));
    GameObject& goal = w.CreateObject("Goal");
    goal.transform().SetPosition(glm::vec3(3, 2, 0));
    goal.AddComponent<BoxCollider>(glm::vec3(2, 3, 4)).SetTrigger(true);

    GameObject& carrierObject = w.CreateObject("Carrier");
    carrierObject.transform().SetPosition(glm::vec3(0, 0.9f, 0));
    Rigidbody& carrier = carrierObject.AddComponent<Rigidbody>();
    carrier.SetKinematic(true);
    carrierObject.AddComponent<CapsuleCollider>(0.4f, 1.8f);
    GameObject& hands = w.CreateObject("Hands", &carrierObject);
    hands.transform().SetLocalPosition(glm::vec3(0, 1.3f, 0));

    GameObject& defender = w.CreateObject("Defender");
    defender.transform().SetPosition(glm::vec3(6, 0.9f, 3));
    defender.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation |
                                                      RigidbodyConstraints::FreezePositionX |
                                                      RigidbodyConstraints::FreezePositionZ);
    defender.AddComponent<CapsuleCollider>(0.4f, 1.8f);

    GameObject& ballObject = w.CreateObject("Ball");
    ballObject.transform().SetPosition(glm::vec3(0, 2.2f, 0));
    Rigidbody& ball = ballObject.AddComponent<Rigidbody>();
    ball.SetMass(0.45f);
    ball.SetContinuousCollision(true);
    SphereCollider& solid = ballObject.AddComponent<SphereCollider>(0.3f);
    if (row.compound) ballObject.AddComponent<BoxCollider>(glm::vec3(0.2f)).SetCenter(glm::vec3(0, 0.35f, 0));
    ballObject.AddComponent<SphereCollider>(0.6f).SetTrigger(true);  // where characters see it

    BallContacts& atGoal = goal.AddComponent<BallContacts>(ball);
    BallContacts& atGround = ground.AddComponent<BallContacts>(ball);
    BallContacts& atDefender = defender.AddComponent<BallContacts>(ball);
    CatchAndRelease& script = w.CreateObject("Script").AddComponent<CatchAndRelease>(row, ball, solid, carrier, hands);

    h.StepFrames(600);  // warm: every pair and switch seen a few times
    const int catches = script.catches;
    const int goalEnters = atGoal.triggerEnter;
    const int kinematicEnters = atGoal.kinematicTriggerEnter;
    const int groundHits = atGround.collisionEnter;
    const int defenderHits = atDefender.collisionEnter;

    AllocationCounter allocations;
    h.StepFrames(2400);
    allocations.Stop();

    EXPECT_EQ(allocations.count(), 0) << "first allocation of " << allocations.firstSize() << " bytes";
    // Real work meanwhile: catches and releases, the goal crossed (by a kinematic ball too), the
    // ball landing on the ground and hitting the defender.
    EXPECT_GE(script.catches, catches + 15);
    EXPECT_GE(atGoal.triggerEnter, goalEnters + 15);
    EXPECT_GE(atGoal.triggerExit, atGoal.triggerEnter - 1);
    if (row.kind) {
      EXPECT_GE(atGoal.kinematicTriggerEnter, kinematicEnters + 15);
    }
    EXPECT_GE(atGround.collisionEnter, groundHits + 15);
    EXPECT_GE(atDefender.collisionEnter, defenderHits + 15);
    EXPECT_LT(script.lowestFree, 0.5f);
    EXPECT_EQ(w.errors().count(), 0u);
  }
}

}  // namespace
}  // namespace engine::physics
