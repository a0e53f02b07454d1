// Disabled colliders and bodies are parked: out of pairs, queries and the simulation, with their
// Bullet objects kept for when they come back.

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine::physics::test {
namespace {

TEST(Parking, AParkedBodyKeepsItsVelocityAndComesBackWhereItsTransformIs) {
  struct Case {
    const char* name;
    bool deactivateObject;  // else only the Rigidbody component is disabled
  };
  for (const Case& c : {Case{"ObjectDeactivated", true}, Case{"BodyDisabled", false}}) {
    SCOPED_TRACE(c.name);
    testing::Harness h(1, 0.02f);
    GameObject& ball = MakeBall(h.world(), "Ball", glm::vec3(0, 5, 0));
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity(glm::vec3(2, 0, 0));
    h.StepFrames(5);
    const float x = ball.transform().position().x;
    EXPECT_NEAR(x, 0.2f, 1e-4f);

    if (c.deactivateObject) {
      ball.SetActive(false);
    } else {
      body.SetEnabled(false);
    }
    EXPECT_FALSE(body.inPhysics());
    EXPECT_EQ(body.velocity(), glm::vec3(2, 0, 0));  // kept while parked
    h.StepFrames(5);
    EXPECT_EQ(ball.transform().position().x, x);  // not simulated
    ball.transform().SetPosition(glm::vec3(10, 5, 0));
    body.SetVelocity(glm::vec3(0, 0, -1));

    if (c.deactivateObject) {
      ball.SetActive(true);
    } else {
      body.SetEnabled(true);
    }
    EXPECT_TRUE(body.inPhysics());
    h.StepFrames(5);
    EXPECT_NEAR(ball.transform().position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(ball.transform().position().z, -0.1f, 1e-4f);
    EXPECT_EQ(Physics(h).bodyCount(), 1u);
  }
}

// Two balls side by side on the ground; the left one's collider is parked, changed, and brought
// back. Queries and contacts see it only while it is enabled, and with its latest shape.
TEST(Parking, AParkedColliderLeavesQueriesAndContactsAndReturnsWithItsLatestShape) {
  testing::Harness h;
  GameObject& ground = MakeGround(h.world());
  ContactLog& groundLog = ground.AddComponent<ContactLog>();
  GameObject& left = MakeBall(h.world(), "Left", glm::vec3(-2, 0.5f, 0));
  MakeBall(h.world(), "Right", glm::vec3(2, 0.5f, 0));
  SphereCollider& shape = *left.GetComponent<SphereCollider>();
  h.StepFrames(3);
  ASSERT_EQ(groundLog.collisionEnter, 2);
  const glm::vec3 from(-2, 10, 0);
  const glm::vec3 down(0, -1, 0);
  ASSERT_EQ(Physics(h).Raycast(from, down)->collider, &shape);

  shape.SetEnabled(false);
  EXPECT_FALSE(shape.inPhysics());
  EXPECT_EQ(Physics(h).colliderCount(), 2u);
  std::vector<Collider*> found;
  EXPECT_EQ(Physics(h).OverlapSphere(glm::vec3(0, 0.5f, 0), 3.0f, kAllLayers, found), 2u);  // ground and Right
  EXPECT_EQ(Physics(h).Raycast(from, down)->collider->name(), "Ground");
  shape.SetRadius(1.0f);  // while parked
  h.StepFrames(3);
  EXPECT_EQ(groundLog.collisionExit, 0);  // left silently

  shape.SetEnabled(true);
  h.StepSeconds(1.0f);
  EXPECT_EQ(groundLog.collisionEnter, 3);  // entered anew
  const std::optional<RaycastHit> hit = Physics(h).Raycast(from, down);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, &shape);
  EXPECT_NEAR(left.transform().position().y, 1.0f, 0.02f);  // rests on its new radius
  EXPECT_EQ(h.world().errors().count(), 0u);
}

// A body of two boxes (a compound); destroying one box, parked or not, leaves the other as the
// whole body.
TEST(Parking, DestroyingAColliderRebuildsItsBodyWhetherParkedOrNot) {
  for (const bool parkFirst : {false, true}) {
    SCOPED_TRACE(parkFirst ? "Parked" : "Enabled");
    testing::Harness h;
    MakeGround(h.world());
    GameObject& cart = MakeObject(h.world(), "Cart", glm::vec3(0, 3, 0), Kind::Dynamic);
    cart.GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    GameObject& low = h.world().CreateObject("Low", &cart);
    low.transform().SetLocalPosition(glm::vec3(0, -1, 0));
    low.AddComponent<BoxCollider>(glm::vec3(1, 1, 1));
    GameObject& high = h.world().CreateObject("High", &cart);
    high.transform().SetLocalPosition(glm::vec3(0, 1, 0));
    high.AddComponent<BoxCollider>(glm::vec3(1, 1, 1));
    h.StepSeconds(2.0f);
    EXPECT_NEAR(cart.transform().position().y, 1.5f, 0.02f);  // resting on the low box

    if (parkFirst) low.SetActive(false);
    h.world().Destroy(low);
    h.StepSeconds(2.0f);
    EXPECT_NEAR(cart.transform().position().y, -0.5f, 0.02f);  // now resting on the high box
    EXPECT_EQ(Physics(h).colliderCount(), 2u);
    EXPECT_EQ(h.world().errors().count(), 0u);
  }
}

TEST(Parking, LeavingAndComingBackInOneFrameStillEndsAndBeginsTheContacts) {
  testing::Harness h;
  GameObject& zone = h.world().CreateObject("Zone");
  zone.AddComponent<BoxCollider>(glm::vec3(4, 4, 4)).SetTrigger(true);
  ContactLog& log = zone.AddComponent<ContactLog>();
  GameObject& ball = MakeBall(h.world(), "Ball", glm::vec3(0, 0, 0));
  ball.GetComponent<Rigidbody>()->SetUseGravity(false);
  h.StepFrames(2);
  ASSERT_EQ(log.triggerEnter, 1);
  ball.SetActive(false);
  ball.SetActive(true);
  h.StepFrames(2);
  EXPECT_EQ(log.triggerEnter, 2);
  EXPECT_EQ(log.triggerExit, 0);
}

// A ball held as the game holds it (kinematic, solid collider off, a trigger kept) and let go
// again, twice: while held it stays put, nothing hits it and rays pass through; let go, it is
// hit by rays at once, falls and lands with a collision; its trigger stays in its zone.
TEST(Parking, ABallHeldKinematicWithoutItsSolidAndLetGoCollidesOnlyWhenFree) {
  testing::Harness h(1, 0.02f);
  GameObject& ground = MakeGround(h.world());
  ContactLog& groundLog = ground.AddComponent<ContactLog>();
  GameObject& ball = MakeBall(h.world(), "Ball", glm::vec3(0, 3, 0), 0.3f);
  Rigidbody& body = *ball.GetComponent<Rigidbody>();
  SphereCollider& solid = *ball.GetComponent<SphereCollider>();
  ball.AddComponent<SphereCollider>(0.35f).SetTrigger(true);
  GameObject& zone = h.world().CreateObject("Zone");
  zone.AddComponent<BoxCollider>(glm::vec3(6, 20, 6)).SetTrigger(true);
  ContactLog& zoneLog = zone.AddComponent<ContactLog>();
  const auto rayHitsBall = [&] {
    auto hit = Physics(h).Raycast(glm::vec3(0, 10, 0), glm::vec3(0, -1, 0));
    return hit && hit->collider == &solid;
  };

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    body.SetKinematic(true);
    body.SetUseGravity(false);
    solid.SetEnabled(false);
    ball.transform().SetPosition(glm::vec3(0, 3, 0));
    const int landings = groundLog.collisionEnter;
    h.StepFrames(20);
    EXPECT_NEAR(ball.transform().position().y, 3.0f, 1e-5f);
    EXPECT_FALSE(rayHitsBall());
    EXPECT_EQ(groundLog.collisionEnter, landings);

    solid.SetEnabled(true);
    body.SetKinematic(false);
    body.SetUseGravity(true);
    EXPECT_TRUE(rayHitsBall());
    ASSERT_TRUE(h.StepUntil([&] { return groundLog.collisionEnter > landings; }, 200));
    EXPECT_NEAR(ball.transform().position().y, 0.3f, 0.05f);
  }
  // The trigger entered once and never left; the solid enters anew each time it comes back.
  EXPECT_EQ(zoneLog.triggerEnter, 3);
  EXPECT_EQ(zoneLog.triggerExit, 0);
  EXPECT_EQ(h.world().errors().count(), 0u);
}

}  // namespace
}  // namespace engine::physics::test
