#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/expect.h"
#include "physics_fixture.h"

namespace engine::physics::test {
namespace {

TEST(Body, FallingBallLandsOnTheGroundAndRests) {
  testing::Harness h;
  MakeGround(h.world());
  GameObject& ball = MakeBall(h.world(), "Ball", glm::vec3(0, 5, 0));
  Rigidbody& body = *ball.GetComponent<Rigidbody>();

  h.StepSeconds(0.5f);
  const float fallen = 5.0f - ball.transform().position().y;
  // Free fall: about g t² / 2 after half a second.
  EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_LT(body.velocity().y, -4.0f);

  h.StepSeconds(3.0f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ball.transform().position().x, 0.0f, 1e-3f);
  EXPECT_LT(glm::length(body.velocity()), 0.05f);
  EXPECT_EQ(h.world().errors().count(), 0u);
}

TEST(Body, GravityFlagAndWorldGravity) {
  testing::Harness h;
  GameObject& floating = MakeBall(h.world(), "Floating", glm::vec3(0, 5, 0));
  floating.GetComponent<Rigidbody>()->SetUseGravity(false);
  GameObject& falling = MakeBall(h.world(), "Falling", glm::vec3(5, 5, 0));
  h.StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(floating.transform().position().y, 5.0f);
  EXPECT_LT(falling.transform().position().y, 1.0f);

  // Turning gravity on again, and a sideways world gravity, reach bodies that exist already.
  floating.GetComponent<Rigidbody>()->SetUseGravity(true);
  Physics(h).SetGravity(glm::vec3(2, 0, 0));
  h.StepSeconds(1.0f);
  EXPECT_NEAR(floating.transform().position().x, 1.0f, 0.1f);  // a t² / 2
  EXPECT_FLOAT_EQ(floating.transform().position().y, 5.0f);
}

TEST(Body, FreezeRotationKeepsAnOffCentreHitBoxUpright) {
  testing::Harness h;
  MakeGround(h.world());
  GameObject& box = MakeObject(h.world(), "Box", glm::vec3(0, 0.5f, 0), Kind::Dynamic);
  box.AddComponent<BoxCollider>(glm::vec3(1, 1, 1));
  GameObject& free = MakeObject(h.world(), "Free", glm::vec3(4, 0.5f, 0), Kind::Dynamic);
  free.AddComponent<BoxCollider>(glm::vec3(1, 1, 1));
  box.GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
  for (GameObject* o : {&box, &free}) {
    Rigidbody& body = *o->GetComponent<Rigidbody>();
    body.SetAngularVelocity(glm::vec3(3, 2, 1));
    body.AddForce(glm::vec3(4, 0, 0), ForceMode::VelocityChange);
  }
  h.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(std::fabs(box.transform().rotation().w), 1.0f);
  EXPECT_EQ(box.GetComponent<Rigidbody>()->angularVelocity(), glm::vec3(0.0f));
  EXPECT_LT(std::fabs(free.transform().rotation().w), 0.999f);
  EXPECT_GT(box.transform().position().x, 0.5f);  // it still slides
}

TEST(Body, FreezePositionYHoldsHeightAgainstGravityAndVelocity) {
  testing::Harness h;
  GameObject& ball = MakeBall(h.world(), "Ball", glm::vec3(0, 3, 0));
  Rigidbody& body = *ball.GetComponent<Rigidbody>();
  body.SetConstraints(RigidbodyConstraints::FreezePositionY);
  body.SetVelocity(glm::vec3(1, 5, 0));
  EXPECT_EQ(body.velocity(), glm::vec3(1, 0, 0));
  h.StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(ball.transform().position().y, 3.0f);
  EXPECT_NEAR(ball.transform().position().x, 1.0f, 0.05f);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  glm::vec3 amount;
  bool everyStep;      // a continuous push, applied in each FixedUpdate
  glm::vec3 velocity;  // expected after one second, for a 2 kg body
};

class Pusher : public Component {
 public:
  ForceCase push{};
  bool once = true;

 protected:
  void FixedUpdate() override {
    if (!push.everyStep && !once) return;
    once = false;
    gameObject().GetComponent<Rigidbody>()->AddForce(push.amount, push.mode);
  }
};

TEST(Body, ForceModesChangeVelocityAsDocumented) {
  const ForceCase cases[] = {
      {"Force", ForceMode::Force, glm::vec3(4, 0, 0), true, glm::vec3(2, 0, 0)},
      {"Acceleration", ForceMode::Acceleration, glm::vec3(4, 0, 0), true, glm::vec3(4, 0, 0)},
      {"Impulse", ForceMode::Impulse, glm::vec3(4, 0, 0), false, glm::vec3(2, 0, 0)},
      {"VelocityChange", ForceMode::VelocityChange, glm::vec3(0, 0, 3), false, glm::vec3(0, 0, 3)},
  };
  for (const ForceCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Harness h;
    GameObject& ball = MakeBall(h.world(), "Ball", glm::vec3(0));
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetMass(2.0f);
    ball.AddComponent<Pusher>().push = c;
    h.StepSeconds(1.0f);
    EXPECT_NEAR(body.velocity().x, c.velocity.x, 0.02f);
    EXPECT_NEAR(body.velocity().z, c.velocity.z, 0.02f);
  }
}

TEST(Body, DragSlowsAsDocumentedAndKinematicIgnoresVelocity) {
  testing::Harness h;
  GameObject& ball = MakeBall(h.world(), "Ball", glm::vec3(0));
  Rigidbody& body = *ball.GetComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetDrag(1.0f);
  body.SetVelocity(glm::vec3(10, 0, 0));
  h.StepSeconds(1.0f);
  // 50 steps of v / (1 + 0.02).
  EXPECT_NEAR(body.velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.05f);

  body.SetKinematic(true);
  body.SetVelocity(glm::vec3(5, 0, 0));
  body.AddForce(glm::vec3(5, 0, 0), ForceMode::Impulse);
  const glm::vec3 before = ball.transform().position();
  h.StepSeconds(0.5f);
  EXPECT_EQ(ball.transform().position(), before);
}

TEST(Body, SettingTheTransformTeleportsAndKeepsVelocity) {
  // A ball under a holder at the origin moves at 1 m/s along x; then something else moves it.
  struct Case {
    const char* name;
    void (*move)(World& world, GameObject& holder, GameObject& ball);
    glm::vec3 movedTo;  // where the ball is right after the move
  };
  const Case cases[] = {
      {"OwnPosition",
       [](World&, GameObject&, GameObject& b) { b.transform().SetPosition(glm::vec3(10, 2, 0)); },
       {10, 2, 0}},
      {"HolderMoved",
       [](World&, GameObject& holder, GameObject&) { holder.transform().SetPosition(glm::vec3(0, 3, 0)); },
       {0.5f, 3, 0}},
      {"ReparentedUnderAMovedObject",
       [](World& w, GameObject&, GameObject& b) {
         GameObject& shelf = w.CreateObject("Shelf");
         shelf.transform().SetPosition(glm::vec3(0, 0, 4));
         b.SetParent(&shelf, false);
       },
       {0.5f, 0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Harness h(1, 0.02f);
    GameObject& holder = h.world().CreateObject("Holder");
    GameObject& ball = MakeBall(h.world(), "Ball", glm::vec3(0));
    ball.SetParent(&holder);
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity(glm::vec3(1, 0, 0));
    h.StepFrames(25);  // 0.5 s
    c.move(h.world(), holder, ball);
    testing::ExpectNear(ball.transform().position(), c.movedTo, 1e-3f);
    h.StepFrames(25);
    testing::ExpectNear(ball.transform().position(), c.movedTo + glm::vec3(0.5f, 0, 0), 1e-3f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f);
  }
}

// Moves its kinematic body along +x with MovePosition each fixed step.
class Conveyor : public Component {
 protected:
  void FixedUpdate() override {
    Rigidbody& body = *gameObject().GetComponent<Rigidbody>();
    body.MovePosition(transform().position() + glm::vec3(2.0f * world().time().fixedDeltaTime(), 0, 0));
  }
};

TEST(Body, KinematicBodyMovedByMovePositionPushesDynamicBodies) {
  testing::Harness h;
  MakeGround(h.world());
  GameObject& keeper = MakeObject(h.world(), "Keeper", glm::vec3(-2, 0.6f, 0), Kind::Kinematic);
  keeper.AddComponent<BoxCollider>(glm::vec3(1, 1, 3));
  keeper.AddComponent<Conveyor>();
  GameObject& ball = MakeBall(h.world(), "Ball", glm::vec3(0, 0.5f, 0));
  h.StepSeconds(2.0f);
  // The keeper travelled 4 m (its Transform follows), and pushed the ball ahead of it.
  EXPECT_NEAR(keeper.transform().position().x, 2.0f, 0.05f);
  EXPECT_FLOAT_EQ(keeper.transform().position().y, 0.6f);
  EXPECT_GT(ball.transform().position().x, keeper.transform().position().x + 0.9f);
}

TEST(Body, KinematicMoveCarriesVelocityAndATransformChangeIsATeleport) {
  testing::Harness h;
  GameObject& mover = MakeObject(h.world(), "Mover", glm::vec3(0), Kind::Kinematic);
  mover.AddComponent<BoxCollider>();
  mover.AddComponent<Conveyor>();  // 2 m/s along x
  GameObject& jumper = MakeObject(h.world(), "Jumper", glm::vec3(0, 0, 5), Kind::Kinematic);
  jumper.AddComponent<BoxCollider>();
  h.StepFrames(6);
  EXPECT_NEAR(mover.GetComponent<Rigidbody>()->velocity().x, 2.0f, 1e-3f);
  jumper.transform().SetPosition(glm::vec3(10, 0, 5));
  h.StepFrames(3);
  EXPECT_EQ(jumper.GetComponent<Rigidbody>()->velocity(), glm::vec3(0.0f));
}

// A ball caught and thrown the way the game's ball is: held, it is kinematic without gravity
// and its solid collider is off; free, it is dynamic again with its solid. Each switch is made
// on the body already in physics, for a ball that started either way.
TEST(Body, ABallSwitchedBetweenHeldAndFreeMovesAsItsKindSays) {
  for (const bool startsHeld : {false, true}) {
    SCOPED_TRACE(startsHeld ? "StartsHeld" : "StartsFree");
    testing::Harness h(1, 0.02f);
    MakeGround(h.world());
    GameObject& ball =
        MakeBall(h.world(), "Ball", glm::vec3(0, 5, 0), 0.5f, startsHeld ? Kind::Kinematic : Kind::Dynamic);
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    SphereCollider& solid = *ball.GetComponent<SphereCollider>();
    GameObject& crate = MakeObject(h.world(), "Crate", glm::vec3(3, 3, 0), Kind::Dynamic);
    crate.AddComponent<BoxCollider>(glm::vec3(1, 1, 1));
    crate.GetComponent<Rigidbody>()->SetUseGravity(false);
    auto hold = [&](bool held) {
      body.SetUseGravity(!held);
      body.SetKinematic(held);
      solid.SetEnabled(!held);
    };
    hold(startsHeld);
    h.StepFrames(3);

    hold(false);  // free: falls from rest, then lands on the ground and stays there
    ball.transform().SetPosition(glm::vec3(0, 5, 0));
    body.SetVelocity(glm::vec3(0.0f));
    const float y0 = ball.transform().position().y;
    h.StepFrames(25);
    EXPECT_NEAR(y0 - ball.transform().position().y, 0.5f * 9.81f * 0.25f, 0.1f);
    h.StepSeconds(2.0f);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);

    hold(true);  // held: no fall, goes where it is moved, passes through the crate
    ball.transform().SetPosition(glm::vec3(0, 3, 0));
    h.StepFrames(10);
    EXPECT_FLOAT_EQ(ball.transform().position().y, 3.0f);
    for (int i = 1; i <= 30; ++i) {
      body.MovePosition(glm::vec3(0.2f * static_cast<float>(i), 3, 0));
      h.StepFrames(1);
    }
    EXPECT_NEAR(ball.transform().position().x, 6.0f, 1e-4f);
    EXPECT_NEAR(crate.transform().position().x, 3.0f, 1e-4f);  // untouched: nothing solid held it

    hold(false);  // free again with its solid: the crate in its way is pushed
    ball.transform().SetPosition(glm::vec3(1.5f, 3, 0));
    body.SetUseGravity(false);
    body.SetVelocity(glm::vec3(5, 0, 0));
    h.StepSeconds(1.0f);
    EXPECT_GT(crate.transform().position().x, 3.5f);
    EXPECT_EQ(h.world().errors().count(), 0u);
  }
}

TEST(Body, ShapesFollowScaleCentreAndAxis) {
  testing::Harness h;
  MakeGround(h.world());
  // Radius 0.5 under a parent scaled by 2: rests 1 m up.
  GameObject& parent = h.world().CreateObject("Parent");
  parent.transform().SetLocalScale(glm::vec3(2.0f));
  GameObject& big = MakeBall(h.world(), "Big", glm::vec3(0, 3, 0));
  big.SetParent(&parent);
  big.transform().SetLocalScale(glm::vec3(1.0f));  // re-parenting kept the world scale of 1
  // A capsule lying along x, 3 m long, radius 0.25: rests 0.25 m up, 3 m wide.
  GameObject& log = MakeObject(h.world(), "Log", glm::vec3(6, 2, 0), Kind::Dynamic);
  log.AddComponent<CapsuleCollider>(0.25f, 3.0f, 0);
  // A sphere whose centre sits 1 m above its object's origin: the origin rests 0.5 m under the ground's top.
  GameObject& offset = MakeObject(h.world(), "Offset", glm::vec3(-6, 3, 0), Kind::Dynamic);
  offset.AddComponent<SphereCollider>(0.5f).SetCenter(glm::vec3(0, 1, 0));
  offset.GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
  h.StepSeconds(3.0f);
  EXPECT_NEAR(big.transform().position().y, 1.0f, 0.03f);
  EXPECT_NEAR(log.transform().position().y, 0.25f, 0.03f);
  EXPECT_NEAR(offset.transform().position().y, -0.5f, 0.03f);

  const auto hit = Physics(h).Raycast(glm::vec3(-3, 1, 0), glm::vec3(1, 0, 0));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->name(), "Big");
  EXPECT_NEAR(hit->distance, 2.0f, 0.03f);  // the scaled sphere reaches out to x = -1
  const auto side = Physics(h).Raycast(glm::vec3(9, 0.25f, 0), glm::vec3(-1, 0, 0));
  ASSERT_TRUE(side.has_value());
  EXPECT_NEAR(side->distance, 1.5f, 0.05f);  // the capsule's end at x = 7.5
}

TEST(Body, RejectsBadSettingsNamingTheArgument) {
  testing::Harness h;
  GameObject& ball = MakeBall(h.world(), "Ball", glm::vec3(0));
  Rigidbody& body = *ball.GetComponent<Rigidbody>();
  auto argument = [](auto&& call) {
    try {
      call();
    } catch (const ArgumentOutOfRange& e) {
      return e.argument();
    }
    return std::string("no error");
  };
  EXPECT_EQ(argument([&] { body.SetMass(0.0f); }), "mass");
  EXPECT_EQ(argument([&] { body.SetDrag(-1.0f); }), "drag");
  EXPECT_EQ(argument([&] { ball.GetComponent<SphereCollider>()->SetRadius(-0.1f); }), "radius");
  EXPECT_EQ(argument([&] { ball.AddComponent<CapsuleCollider>().SetDirection(3); }), "direction");
  EXPECT_EQ(argument([&] { ball.AddComponent<BoxCollider>().SetSize(glm::vec3(1, NAN, 1)); }), "size.y");
  EXPECT_EQ(argument([&] { Physics(h).SetLayerCollision(0, 32, false); }), "b");
}

}  // namespace
}  // namespace engine::physics::test
