/*
 * Puts raycasts and sphere overlaps to one small scene and checks which colliders answer, at what
 * distance and in what order. The fixture's member initialisers create the objects, SetUp gives
 * the wall and the cart's parts their colliders, and the tests then query without stepping the
 * simulation. The queries themselves therefore have to pick up the objects and their current
 * transforms.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine::physics::test {
namespace {

// Along +z from z = -5 at height 1: a trigger wall at z = 0, a ball at z = 4, a body of two boxes
// at z = 8 and z = 10, all on layer 0 except the ball (layer 3). The ground lies below.
class Queries : public ::testing::Test {
 protected:
  // Must stay the first member: the initialisers below use its world, and members are initialised
  // in declaration order.
  testing::Harness h;
  GameObject& ground = MakeGround(h.world());
  GameObject& wall = h.world().CreateObject("Wall");
  GameObject& ball = MakeBall(h.world(), "Ball", glm::vec3(0, 1, 4), 0.5f, Kind::Kinematic);
  GameObject& cart = MakeObject(h.world(), "Cart", glm::vec3(0, 1, 9), Kind::Kinematic);
  GameObject& front = h.world().CreateObject("Front", &cart);
  GameObject& back = h.world().CreateObject("Back", &cart);

  void SetUp() override {
    wall.transform().SetPosition(glm::vec3(0, 1, 0));
    // A thickness of 0.2 puts the near face at z = -0.1, hence the distance 4.9 from z = -5.
    wall.AddComponent<BoxCollider>(glm::vec3(4, 2, 0.2f)).SetTrigger(true);
    ball.SetLayer(3);
    // Offsets are local to the cart at z = 9, giving world z = 8 and 10. Neither part has a
    // Rigidbody of its own, so both boxes belong to the cart's body.
    front.transform().SetLocalPosition(glm::vec3(0, 0, -1));
    front.AddComponent<BoxCollider>(glm::vec3(1, 1, 1));
    back.transform().SetLocalPosition(glm::vec3(0, 0, 1));
    back.AddComponent<BoxCollider>(glm::vec3(1, 1, 1));
  }
};

struct RayCase {
  const char* name;
  glm::vec3 origin;
  glm::vec3 direction;
  float maxDistance;
  LayerMask mask;
  TriggerQuery triggers;
  const char* expected;  // nullptr: no hit
  // In world units whatever the direction's length: the ray with direction (0, 0, 2) still expects
  // 8.5, from z = -5 to the ball's near side at 3.5.
  float distance;
  glm::vec3 normal;
};

TEST_F(Queries, RaycastFindsTheNearestAcceptedCollider) {
  constexpr float kFar = 100.0f;
  // Clears bit 3, the ball's layer. The next solid on the ray is Front, whose near face at z = 7.5
  // is 12.5 from z = -5.
  const LayerMask notBall = kAllLayers & ~(1u << 3);
  const RayCase cases[] = {
      {"IgnoresTriggersByDefault",
       {0, 1, -5},
       {0, 0, 2},
       kFar,
       kAllLayers,
       TriggerQuery::Ignore,
       "Ball",
       8.5f,
       {0, 0, -1}},
      {"SeesTriggersOnRequest",
       {0, 1, -5},
       {0, 0, 1},
       kFar,
       kAllLayers,
       TriggerQuery::Collide,
       "Wall",
       4.9f,
       {0, 0, -1}},
      {"LayerMaskSkipsTheBall", {0, 1, -5}, {0, 0, 1}, kFar, notBall, TriggerQuery::Ignore, "Front", 12.5f, {0, 0, -1}},
      {"NamesTheChildOfACompoundBody",
       {0, 1, 20},
       {0, 0, -1},
       kFar,
       kAllLayers,
       TriggerQuery::Ignore,
       "Back",
       9.5f,
       {0, 0, 1}},
      {"DownOntoTheGround", {3, 5, 0}, {0, -1, 0}, kFar, kAllLayers, TriggerQuery::Ignore, "Ground", 5.0f, {0, 1, 0}},
      {"TooShort", {0, 1, -5}, {0, 0, 1}, 8.0f, kAllLayers, TriggerQuery::Ignore, nullptr, 0, {}},
      {"ZeroDirection", {0, 1, -5}, {0, 0, 0}, kFar, kAllLayers, TriggerQuery::Ignore, nullptr, 0, {}},
      {"EmptyMask", {3, 5, 0}, {0, -1, 0}, kFar, 0u, TriggerQuery::Ignore, nullptr, 0, {}},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = Physics(h).Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
    // Leaving here also keeps the zero direction away from glm::normalize below, where it would
    // divide by zero. The "TooShort" ray ends at z = 3, half a metre before the ball.
    if (!c.expected) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit->point, c.origin + glm::normalize(c.direction) * c.distance), 0.0f, 1e-3f);
  }
  // The collider in a hit is the child's, while the rigidbody is the one on the parent.
  const auto cartHit = Physics(h).Raycast(glm::vec3(0, 1, 20), glm::vec3(0, 0, -1));
  ASSERT_TRUE(cartHit.has_value());
  EXPECT_EQ(cartHit->rigidbody, cart.GetComponent<Rigidbody>());
}

TEST_F(Queries, QueriesSeeTransformsMovedSinceTheLastStep) {
  // The near side moves from z = 3.5 to 1.5 and no step follows, so an answer from the old pose
  // would be 8.5 instead of 6.5.
  ball.transform().SetPosition(glm::vec3(0, 1, 2));
  const auto hit = Physics(h).Raycast(glm::vec3(0, 1, -5), glm::vec3(0, 0, 1));
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 6.5f, 1e-3f);
}

TEST_F(Queries, OverlapSphereListsTouchingCollidersOnceInRegistrationOrder) {
  std::vector<Collider*> found{nullptr};  // replaced, not appended to
  // The ball's centre is 2.83 away, within 2.5 + 0.5, and the wall's nearest edge about 2.15. The
  // ground is 3 below and stays out.
  EXPECT_EQ(Physics(h).OverlapSphere(glm::vec3(0, 3, 2), 2.5f, kAllLayers, found, TriggerQuery::Collide), 2u);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->name(), "Ball");  // its collider joined before the wall's (SetUp)
  EXPECT_EQ(found[1]->name(), "Wall");

  Physics(h).OverlapSphere(glm::vec3(0, 3, 2), 2.5f, kAllLayers, found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->name(), "Ball");

  // Both boxes of the cart and the ground, but not the ball on layer 3.
  Physics(h).OverlapSphere(glm::vec3(0, 0.5f, 9), 1.2f, kAllLayers & ~(1u << 3), found);
  ASSERT_EQ(found.size(), 3u);
  // The ground and the facing sides of both boxes are each 0.5 from the centre. MakeGround
  // attached its collider first, then SetUp added Front before Back.
  EXPECT_EQ(found[0]->name(), "Ground");
  EXPECT_EQ(found[1]->name(), "Front");
  EXPECT_EQ(found[2]->name(), "Back");

  // A query that finds nothing must also clear the three entries left by the previous one.
  EXPECT_EQ(Physics(h).OverlapSphere(glm::vec3(0, 20, 0), 1.0f, kAllLayers, found), 0u);
  EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace engine::physics::test
