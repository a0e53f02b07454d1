// Colliders whose object is rescaled while in physics (a growing ice wall, a shrinking projectile):
// queries and contacts follow the new size at once, in both directions, for shapes resized in
// place (spheres, boxes) and for rebuilt ones (capsules).

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/physics/physics_fixture.h"

namespace engine::physics::test {
namespace {

enum class Shape { Sphere, Box, Capsule };

struct RescaleCase {
  const char* name;
  Shape shape;
  bool trigger;
};

Collider& AddShape(GameObject& object, Shape shape, bool trigger) {
  Collider* collider = nullptr;
  switch (shape) {
    case Shape::Sphere:
      collider = &object.AddComponent<SphereCollider>(1.0f);
      break;
    case Shape::Box:
      collider = &object.AddComponent<BoxCollider>(glm::vec3(2.0f));
      break;
    case Shape::Capsule:
      collider = &object.AddComponent<CapsuleCollider>(1.0f, 2.0f, 0);
      break;
  }
  collider->SetTrigger(trigger);
  return *collider;
}

class Rescale : public ::testing::TestWithParam<RescaleCase> {};

// A collider of unit half size at the origin, a kinematic probe ball of radius 0.5 2 m away on x:
// at scale 1 they are apart, at scale 2 they overlap, back at scale 0.5 they are apart again.
TEST_P(Rescale, QueriesAndContactsFollowTheScale) {
  const RescaleCase& c = GetParam();
  testing::Harness h;
  World& w = h.world();
  GameObject& grown = MakeObject(w, "Grown", glm::vec3(0.0f), Kind::Static);
  AddShape(grown, c.shape, c.trigger);
  GameObject& probe = MakeObject(w, "Probe", glm::vec3(2.0f, 0, 0), Kind::Kinematic);
  probe.AddComponent<SphereCollider>(0.5f).SetTrigger(!c.trigger);
  auto& log = probe.AddComponent<ContactLog>();
  h.StepFrames(3);

  std::vector<Collider*> found;
  const auto touching = [&] {
    found.clear();
    return Physics(h).OverlapSphere(glm::vec3(2.0f, 0, 0), 0.5f, kAllLayers, found, TriggerQuery::Collide) == 2u;
  };
  EXPECT_FALSE(touching());
  EXPECT_EQ(log.triggerEnter, 0);

  grown.transform().SetLocalScale(glm::vec3(2.0f));
  EXPECT_TRUE(touching()) << "a query between steps sees the grown shape";
  h.StepFrames(3);
  EXPECT_EQ(log.triggerEnter, 1);

  grown.transform().SetLocalScale(glm::vec3(0.5f));
  EXPECT_FALSE(touching());
  h.StepFrames(3);
  EXPECT_EQ(log.triggerExit, 1);
  EXPECT_EQ(w.errors().count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Rescale,
                         ::testing::Values(RescaleCase{"SphereTrigger", Shape::Sphere, true},
                                           RescaleCase{"BoxTrigger", Shape::Box, true},
                                           RescaleCase{"StaticBoxSolid", Shape::Box, false},
                                           RescaleCase{"CapsuleTrigger", Shape::Capsule, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A solid static box that grows under a ball resting beside it pushes nothing through: a dynamic
// ball rolled at a wall that grew from nothing stops at the wall's full size.
TEST(RescaleSolid, AGrownWallStopsABall) {
  testing::Harness h;
  World& w = h.world();
  Physics(h).SetGravity(glm::vec3(0.0f));
  GameObject& wall = MakeObject(w, "Wall", glm::vec3(0, 0, 5), Kind::Static);
  wall.AddComponent<BoxCollider>(glm::vec3(6, 2, 1));
  wall.transform().SetLocalScale(glm::vec3(0.0f));
  GameObject& ball = MakeObject(w, "Ball", glm::vec3(0, 0, 0), Kind::Dynamic);
  ball.AddComponent<SphereCollider>(0.5f);
  h.StepFrames(2);
  for (int i = 1; i <= 10; ++i) {  // grows over ten frames, as a tween would
    wall.transform().SetLocalScale(glm::vec3(0.1f * static_cast<float>(i)));
    h.StepFrames(1);
  }
  ball.GetComponent<Rigidbody>()->SetVelocity(glm::vec3(0, 0, 6));
  h.StepSeconds(2.0f);
  EXPECT_LT(ball.transform().position().z, 4.5f - 0.5f + 0.05f) << "the ball stops at the wall's face";
}

}  // namespace
}  // namespace engine::physics::test
