#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine::physics::test {
namespace {

// A 4 × 1 × 4 box under a ball that overlaps its top by 5 cm; the ball then leaves.
struct MatrixCase {
  const char* name;
  Kind box;
  bool boxTrigger;
  Kind ball;
  bool ballTrigger;
  bool triggers;    // trigger events expected on both sides
  bool collisions;  // collision events expected on both sides
};

class ContactMatrix : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(ContactMatrix, EnterStayExitCountsOnBothSides) {
  const MatrixCase& c = GetParam();
  testing::Harness h;
  GameObject& box = MakeObject(h.world(), "Box", glm::vec3(0, -0.5f, 0), c.box);
  box.AddComponent<BoxCollider>(glm::vec3(4, 1, 4)).SetTrigger(c.boxTrigger);
  GameObject& ball = MakeBall(h.world(), "Ball", glm::vec3(0, 0.45f, 0), 0.5f, c.ball);
  ball.GetComponent<SphereCollider>()->SetTrigger(c.ballTrigger);
  // Nothing falls: dynamic balls rest on solid boxes and hang inside trigger boxes.
  if (c.ball == Kind::Dynamic) ball.GetComponent<Rigidbody>()->SetUseGravity(c.collisions);
  if (c.box == Kind::Dynamic) box.GetComponent<Rigidbody>()->SetUseGravity(false);
  ContactLog& boxLog = box.AddComponent<ContactLog>();
  ContactLog& ballLog = ball.AddComponent<ContactLog>();

  h.StepFrames(5);  // 4 fixed steps at 60 frames per second
  ASSERT_EQ(h.world().time().fixedStepCount(), 4u);
  for (const ContactLog* log : {&boxLog, &ballLog}) {
    EXPECT_EQ(log->triggerEnter, c.triggers ? 1 : 0);
    EXPECT_EQ(log->triggerStay, c.triggers ? 3 : 0);
    EXPECT_EQ(log->collisionEnter, c.collisions ? 1 : 0);
    EXPECT_EQ(log->triggerExit + log->collisionExit, 0);
  }

  ball.transform().SetPosition(glm::vec3(0, 10, 0));
  h.StepFrames(3);
  for (const ContactLog* log : {&boxLog, &ballLog}) {
    EXPECT_EQ(log->triggerExit, c.triggers ? 1 : 0);
    EXPECT_EQ(log->collisionExit, c.collisions ? 1 : 0);
    EXPECT_EQ(log->triggerStay, c.triggers ? 3 : 0);  // none once apart
  }
  EXPECT_EQ(h.world().errors().count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ContactMatrix,
    ::testing::Values(MatrixCase{"TriggerAndDynamic", Kind::Static, true, Kind::Dynamic, false, true, false},
                      MatrixCase{"TriggerAndKinematic", Kind::Static, true, Kind::Kinematic, false, true, false},
                      MatrixCase{"StaticTriggerAndStatic", Kind::Static, true, Kind::Static, false, false, false},
                      MatrixCase{"KinematicTriggers", Kind::Kinematic, true, Kind::Kinematic, true, true, false},
                      MatrixCase{"DynamicTriggerAndStatic", Kind::Static, false, Kind::Dynamic, true, true, false},
                      MatrixCase{"StaticTriggers", Kind::Static, true, Kind::Static, true, false, false},
                      MatrixCase{"DynamicAndStatic", Kind::Static, false, Kind::Dynamic, false, false, true},
                      MatrixCase{"DynamicAndKinematic", Kind::Kinematic, false, Kind::Dynamic, false, false, true},
                      MatrixCase{"DynamicAndDynamic", Kind::Dynamic, false, Kind::Dynamic, false, false, true},
                      MatrixCase{"KinematicAndStatic", Kind::Static, false, Kind::Kinematic, false, false, false},
                      MatrixCase{"KinematicAndKinematic", Kind::Kinematic, false, Kind::Kinematic, false, false, false},
                      MatrixCase{"StaticAndStatic", Kind::Static, false, Kind::Static, false, false, false}),
    [](const ::testing::TestParamInfo<MatrixCase>& param) { return std::string(param.param.name); });

TEST(Contacts, CollisionRecordNamesTheOtherSideWithNormalAndImpactVelocity) {
  testing::Harness h;
  MakeGround(h.world());
  GameObject& ball = MakeBall(h.world(), "Ball", glm::vec3(0, 1.5f, 0));
  ContactLog& ballLog = ball.AddComponent<ContactLog>();
  ContactLog& groundLog = h.world().Find("Ground")->AddComponent<ContactLog>();
  ASSERT_TRUE(h.StepUntil([&] { return ballLog.collisionEnter > 0; }, 120));

  const Collision& hit = ballLog.lastCollision;
  EXPECT_EQ(hit.collider->name(), "Ground");
  EXPECT_EQ(hit.gameObject, h.world().Find("Ground"));
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_GE(hit.contactCount, 1);
  EXPECT_NEAR(hit.normal().y, 1.0f, 1e-3f);  // from the ground towards the ball
  EXPECT_NEAR(hit.point().y, 0.0f, 0.05f);
  EXPECT_LE(hit.contacts[0].separation, 0.0f);
  // Fell 1 m: about sqrt(2 g) = 4.4 m/s; the ground moves up relative to the ball.
  EXPECT_NEAR(hit.relativeVelocity.y, 4.4f, 0.3f);

  const Collision& seen = groundLog.lastCollision;
  EXPECT_EQ(seen.collider, ball.GetComponent<SphereCollider>());
  EXPECT_EQ(seen.rigidbody, ball.GetComponent<Rigidbody>());
  EXPECT_NEAR(seen.normal().y, -1.0f, 1e-3f);
  EXPECT_NEAR(seen.relativeVelocity.y, -4.4f, 0.3f);
}

TEST(Contacts, ChildColliderEventsAlsoReachTheBodyObject) {
  testing::Harness h;
  GameObject& character = MakeObject(h.world(), "Character", glm::vec3(0, 3, 0), Kind::Dynamic);
  character.GetComponent<Rigidbody>()->SetUseGravity(false);
  GameObject& zone = h.world().CreateObject("Zone", &character);
  zone.AddComponent<SphereCollider>(1.0f).SetTrigger(true);
  GameObject& goal = h.world().CreateObject("Goal");
  goal.transform().SetPosition(glm::vec3(0, 3.5f, 0));
  goal.AddComponent<BoxCollider>(glm::vec3(1, 1, 1));
  ContactLog& bodyLog = character.AddComponent<ContactLog>();
  ContactLog& zoneLog = zone.AddComponent<ContactLog>();
  ContactLog& goalLog = goal.AddComponent<ContactLog>();
  EXPECT_EQ(zone.GetComponent<SphereCollider>()->attachedRigidbody(), character.GetComponent<Rigidbody>());
  h.StepFrames(2);
  EXPECT_EQ(zoneLog.triggerEnter, 1);
  EXPECT_EQ(bodyLog.triggerEnter, 1);
  EXPECT_EQ(goalLog.triggerEnter, 1);  // once, although the zone's body object differs
  EXPECT_EQ(goalLog.lines.front(), "TriggerEnter Zone");
  EXPECT_EQ(bodyLog.lines.front(), "TriggerEnter Goal");
}

// A listener that only inherits its callbacks, and a component with none of its own.
struct InheritedLog : ContactLog {};
struct Silent : Component {};

TEST(Contacts, CallbacksReachTypesThatDeclareThemOrInheritThem) {
  EXPECT_TRUE(Component::HearsContactsOf<ContactLog>());
  EXPECT_TRUE(Component::HearsContactsOf<InheritedLog>());
  EXPECT_FALSE(Component::HearsContactsOf<Silent>());
  EXPECT_FALSE(Component::HearsContactsOf<Rigidbody>());
  EXPECT_FALSE(Component::HearsContactsOf<SphereCollider>());
  testing::Harness h;
  GameObject& box = MakeObject(h.world(), "Box", glm::vec3(0), Kind::Static);
  box.AddComponent<BoxCollider>(glm::vec3(2)).SetTrigger(true);
  InheritedLog& inherited = box.AddComponent<InheritedLog>();
  box.AddComponent<Silent>();
  MakeBall(h.world(), "Ball", glm::vec3(0), 0.5f, Kind::Kinematic);
  h.StepFrames(3);
  EXPECT_EQ(inherited.triggerEnter, 1);
  EXPECT_EQ(inherited.triggerStay, 1);
}

TEST(Contacts, LayerMatrixDisablesAPair) {
  testing::Harness h;
  GameObject& ground = MakeGround(h.world());
  ground.SetLayer(9);
  GameObject& ghost = MakeBall(h.world(), "Ghost", glm::vec3(0, 1, 0));
  ghost.SetLayer(8);
  GameObject& solid = MakeBall(h.world(), "Solid", glm::vec3(3, 1, 0));
  solid.SetLayer(7);
  ContactLog& ghostLog = ghost.AddComponent<ContactLog>();
  Physics(h).SetLayerCollision(8, 9, false);
  EXPECT_FALSE(Physics(h).LayersCollide(9, 8));
  EXPECT_TRUE(Physics(h).LayersCollide(7, 9));
  h.StepSeconds(1.5f);
  EXPECT_LT(ghost.transform().position().y, -2.0f);  // fell through
  EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(ghostLog.collisionEnter, 0);

  // Moving an object to another layer takes effect at the next step.
  solid.SetLayer(8);
  h.StepSeconds(0.5f);
  EXPECT_LT(solid.transform().position().y, 0.0f);
}

TEST(Contacts, TogglingTriggerEndsOneKindAndStartsTheOther) {
  testing::Harness h;
  GameObject& box = MakeObject(h.world(), "Box", glm::vec3(0, -0.5f, 0), Kind::Static);
  BoxCollider& shape = box.AddComponent<BoxCollider>(glm::vec3(4, 1, 4));
  GameObject& ball = MakeBall(h.world(), "Ball", glm::vec3(0, 0.45f, 0));
  ContactLog& log = ball.AddComponent<ContactLog>();
  h.StepFrames(3);
  EXPECT_EQ(log.collisionEnter, 1);
  shape.SetTrigger(true);
  h.StepFrames(2);
  EXPECT_EQ(log.collisionExit, 1);
  EXPECT_EQ(log.triggerEnter, 1);
}

}  // namespace
}  // namespace engine::physics::test
