#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/plane_collider.h"
#include "physics_fixture.h"

namespace engine::physics::test {
namespace {

// A ball dropped from above a plane whose object sits at `position` with `rotation` and whose
// collider centre is `center`: it comes to rest one radius above the plane, along its normal.
struct RestCase {
  const char* name;
  glm::vec3 position;
  glm::quat rotation;
  glm::vec3 center;
  glm::vec3 scale;
  glm::vec3 dropFrom;
  glm::vec3 restsAt;
};

TEST(PlaneCollider, BallComesToRestOnThePlaneWhereverItLies) {
  const glm::quat flat(1, 0, 0, 0);
  const RestCase cases[] = {
      {"AtTheOrigin", {0, 0, 0}, flat, {0, 0, 0}, {1, 1, 1}, {3, 4, -2}, {3, 0.5f, -2}},
      {"RaisedObject", {0, 2, 0}, flat, {0, 0, 0}, {1, 1, 1}, {0, 6, 0}, {0, 2.5f, 0}},
      {"OffsetCentreScaledWithTheObject", {0, 0, 0}, flat, {0, 1, 0}, {1, 3, 1}, {0, 6, 0}, {0, 3.5f, 0}},
      {"ScaleNeverBoundsThePlane", {0, 0, 0}, flat, {0, 0, 0}, {0.01f, 1, 0.01f}, {40, 3, 40}, {40, 0.5f, 40}},
      {"UpsideDownIsAFloorFacingDown",
       {0, 0, 0},
       glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0)),
       {0, 0, 0},
       {1, 1, 1},
       {0, -3, 0},
       {0, 0, 0}},
  };
  for (const RestCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Harness h;
    GameObject& ground = h.world().CreateObject("Ground");
    ground.transform().SetPositionAndRotation(c.position, c.rotation);
    ground.transform().SetLocalScale(c.scale);
    ground.AddComponent<PlaneCollider>().SetCenter(c.center);
    GameObject& ball = MakeBall(h.world(), "Ball", c.dropFrom);
    h.StepSeconds(3.0f);
    const glm::vec3 at = ball.transform().position();
    if (c.rotation == flat) {
      EXPECT_NEAR(at.x, c.restsAt.x, 1e-3f);
      EXPECT_NEAR(at.y, c.restsAt.y, 0.02f);
      EXPECT_NEAR(at.z, c.restsAt.z, 1e-3f);
    } else {
      // Below an upside-down plane is its outside: the ball falls past it.
      EXPECT_LT(at.y, -20.0f);
    }
  }
}

TEST(PlaneCollider, StaysStaticUnderABodyAndPushesBackWhatIsBelowIt) {
  testing::Harness h;
  // A plane beneath a dynamic body does not join the body's shape: it stays where it is.
  GameObject& cart = MakeObject(h.world(), "Cart", glm::vec3(0, 0, 0), Kind::Dynamic);
  cart.GetComponent<Rigidbody>()->SetUseGravity(false);
  GameObject& floor = h.world().CreateObject("Floor", &cart);
  PlaneCollider& plane = floor.AddComponent<PlaneCollider>();
  EXPECT_EQ(plane.attachedRigidbody(), nullptr);
  // A ball that starts slightly inside the plane's half-space is pushed out to rest on it.
  GameObject& ball = MakeBall(h.world(), "Ball", glm::vec3(0, 0.3f, 0));
  ContactLog& log = ball.AddComponent<ContactLog>();
  h.StepSeconds(2.0f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(log.collisionEnter, 1);
  EXPECT_FLOAT_EQ(cart.transform().position().y, 0.0f);

  // Rays hit it from above, with its normal.
  const std::optional<RaycastHit> hit = Physics(h).Raycast(glm::vec3(7, 5, 7), glm::vec3(0, -1, 0));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, &plane);
  EXPECT_NEAR(hit->distance, 5.0f, 1e-4f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-5f);
  EXPECT_EQ(h.world().errors().count(), 0u);
}

}  // namespace
}  // namespace engine::physics::test
