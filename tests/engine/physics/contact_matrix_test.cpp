#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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

/// `switched`: the ball first takes part in physics as the other kind of body, far away, and is
/// switched to its kind in place before it is moved onto the box.
void ExpectMatrixContacts(const MatrixCase& c, bool switched) {
  testing::Harness h;
  GameObject& box = MakeObject(h.world(), "Box", glm::vec3(0, -0.5f, 0), c.box);
  box.AddComponent<BoxCollider>(glm::vec3(4, 1, 4)).SetTrigger(c.boxTrigger);
  const glm::vec3 place(0, 0.45f, 0);
  const Kind first = !switched ? c.ball : c.ball == Kind::Kinematic ? Kind::Dynamic : Kind::Kinematic;
  GameObject& ball = MakeBall(h.world(), "Ball", switched ? glm::vec3(0, 10, 0) : place, 0.5f, first);
  ball.GetComponent<SphereCollider>()->SetTrigger(c.ballTrigger);
  Rigidbody* ballBody = ball.GetComponent<Rigidbody>();
  if (switched) {
    ballBody->SetUseGravity(false);
    h.StepFrames(3);
    ASSERT_TRUE(ballBody->inPhysics());
    ballBody->SetKinematic(c.ball == Kind::Kinematic);
    ball.transform().SetPosition(place);
  }
  // Nothing falls: dynamic balls rest on solid boxes and hang inside trigger boxes.
  if (c.ball == Kind::Dynamic) ballBody->SetUseGravity(c.collisions);
  if (c.box == Kind::Dynamic) box.GetComponent<Rigidbody>()->SetUseGravity(false);
  ContactLog& boxLog = box.AddComponent<ContactLog>();
  ContactLog& ballLog = ball.AddComponent<ContactLog>();

  const std::uint64_t stepsBefore = h.world().time().fixedStepCount();
  h.StepFrames(5);  // 4 fixed steps at 60 frames per second
  ASSERT_EQ(h.world().time().fixedStepCount() - stepsBefore, 4u);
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

const MatrixCase kMatrixCases[] = {
    {"TriggerAndDynamic", Kind::Static, true, Kind::Dynamic, false, true, false},
    {"TriggerAndKinematic", Kind::Static, true, Kind::Kinematic, false, true, false},
    {"StaticTriggerAndStatic", Kind::Static, true, Kind::Static, false, false, false},
    {"KinematicTriggers", Kind::Kinematic, true, Kind::Kinematic, true, true, false},
    {"DynamicTriggerAndStatic", Kind::Static, false, Kind::Dynamic, true, true, false},
    {"StaticTriggers", Kind::Static, true, Kind::Static, true, false, false},
    {"DynamicAndStatic", Kind::Static, false, Kind::Dynamic, false, false, true},
    {"DynamicAndKinematic", Kind::Kinematic, false, Kind::Dynamic, false, false, true},
    {"DynamicAndDynamic", Kind::Dynamic, false, Kind::Dynamic, false, false, true},
    {"KinematicAndStatic", Kind::Static, false, Kind::Kinematic, false, false, false},
    {"KinematicAndKinematic", Kind::Kinematic, false, Kind::Kinematic, false, false, false},
    {"StaticAndStatic", Kind::Static, false, Kind::Static, false, false, false},
};

std::vector<MatrixCase> CasesWithABallBody() {
  std::vector<MatrixCase> cases;
  for (const MatrixCase& c : kMatrixCases) {
    if (c.ball != Kind::Static) cases.push_back(c);
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<MatrixCase>& param) { return param.param.name; }

class ContactMatrix : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(ContactMatrix, EnterStayExitCountsOnBothSides) { ExpectMatrixContacts(GetParam(), false); }

INSTANTIATE_TEST_SUITE_P(Physics, ContactMatrix, ::testing::ValuesIn(kMatrixCases), CaseName);

// The same rules hold for a ball whose body switched between kinematic and dynamic in place.
class SwitchedContactMatrix : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(SwitchedContactMatrix, EnterStayExitCountsOnBothSides) { ExpectMatrixContacts(GetParam(), true); }

INSTANTIATE_TEST_SUITE_P(Physics, SwitchedContactMatrix, ::testing::ValuesIn(CasesWithABallBody()), CaseName);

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
  EXPECT_NEAR(hit.contacts[0].separation, 0.0f, 0.02f);
  // Fell 1 m: about sqrt(2 g) = 4.4 m/s; the ground moves up relative to the ball.
  EXPECT_NEAR(hit.relativeVelocity.y, 4.4f, 0.3f);

  const Collision& seen = groundLog.lastCollision;
  EXPECT_EQ(seen.collider, ball.GetComponent<SphereCollider>());
  EXPECT_EQ(seen.rigidbody, ball.GetComponent<Rigidbody>());
  EXPECT_NEAR(seen.normal().y, -1.0f, 1e-3f);
  EXPECT_NEAR(seen.relativeVelocity.y, -4.4f, 0.3f);
}

// Balls dropped onto the ground or against a standing body: the solver may stop a ball just
// short of touching, and a resting one sits at about zero distance. Each landing is one contact
// that lasts while the ball rests.
TEST(Contacts, ALandingIsOneContactThatLastsWhileTheBallRests) {
  struct Case {
    const char* name;
    float radius;
    float drop;  // height of the ball's bottom above what it lands on, metres
    bool continuous;
    bool onBody;  // lands on a dynamic box resting on the ground, else on the ground
  };
  const Case cases[] = {
      {"Ball", 0.5f, 1.0f, false, false},
      {"SmallFastBall", 0.3f, 2.7f, true, false},
      {"SmallBallFromLow", 0.3f, 0.35f, true, false},
      {"BallOnABody", 0.3f, 1.2f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Harness h;
    GameObject& ground = MakeGround(h.world());
    GameObject* under = &ground;
    float top = 0.0f;
    if (c.onBody) {
      under = &MakeObject(h.world(), "Crate", glm::vec3(0, 0.5f, 0), Kind::Dynamic);
      under->AddComponent<BoxCollider>(glm::vec3(2, 1, 2));
      top = 1.0f;
    }
    ContactLog& underLog = under->AddComponent<ContactLog>();
    GameObject& ball = MakeBall(h.world(), "Ball", glm::vec3(0, top + c.drop + c.radius, 0), c.radius);
    ball.GetComponent<Rigidbody>()->SetMass(0.45f);
    ball.GetComponent<Rigidbody>()->SetContinuousCollision(c.continuous);
    h.StepSeconds(3.0f);
    EXPECT_NEAR(ball.transform().position().y, top + c.radius, 0.02f);  // landed and rests
    int ballEnters = 0;
    int ballExits = 0;
    for (const std::string& line : underLog.lines) {
      ballEnters += line == "CollisionEnter Ball" ? 1 : 0;
      ballExits += line == "CollisionExit Ball" ? 1 : 0;
    }
    EXPECT_EQ(ballEnters, 1);
    EXPECT_EQ(ballExits, 0);
    const Collision& hit = underLog.lastCollision;
    ASSERT_GE(hit.contactCount, 1);
    EXPECT_LT(hit.contacts[0].separation, 0.02f);  // touching, or stopped just short of it
  }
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
  ASSERT_EQ(bodyLog.triggerEnter, 1);
  ASSERT_EQ(goalLog.triggerEnter, 1);  // once, although the zone's body object differs
  EXPECT_EQ(goalLog.lines.front(), "TriggerEnter Zone");
  EXPECT_EQ(bodyLog.lines.front(), "TriggerEnter Goal");
}

// Carts of two boxes each (compound bodies) meet front to back; a cart's record names the other
// cart's box that it touched, also for the next pair after the first one ended.
TEST(Contacts, CompoundBodiesNameTheChildCollidersThatTouch) {
  testing::Harness h;
  auto cart = [&](const std::string& name, float x) -> GameObject& {
    GameObject& c = MakeObject(h.world(), name, glm::vec3(x, 2, 0), Kind::Dynamic);
    c.GetComponent<Rigidbody>()->SetUseGravity(false);
    c.GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    for (const auto& [part, dx] : {std::pair{"Front", 0.5f}, std::pair{"Back", -0.5f}}) {
      GameObject& box = h.world().CreateObject(name + part, &c);
      box.transform().SetLocalPosition(glm::vec3(dx, 0, 0));
      box.AddComponent<BoxCollider>(glm::vec3(1, 1, 1));
    }
    return c;
  };
  GameObject& runner = cart("A", -4);
  GameObject& first = cart("B", 0);
  GameObject& second = cart("C", 0);
  second.transform().SetPosition(glm::vec3(0, 2, 20));
  ContactLog& runnerLog = runner.AddComponent<ContactLog>();
  ContactLog& firstLog = first.AddComponent<ContactLog>();
  ContactLog& secondLog = second.AddComponent<ContactLog>();

  for (const auto& [target, log, back] :
       {std::tuple{&first, &firstLog, "BBack"}, std::tuple{&second, &secondLog, "CBack"}}) {
    SCOPED_TRACE(back);
    const glm::vec3 at = target->transform().position();
    runner.transform().SetPosition(at - glm::vec3(4, 0, 0));
    runner.GetComponent<Rigidbody>()->SetVelocity(glm::vec3(4, 0, 0));
    const int enters = runnerLog.collisionEnter;
    ASSERT_TRUE(h.StepUntil([&] { return runnerLog.collisionEnter > enters; }, 120));
    EXPECT_EQ(runnerLog.lastCollision.collider->name(), back);
    EXPECT_EQ(runnerLog.lastCollision.rigidbody, target->GetComponent<Rigidbody>());
    ASSERT_GE(log->collisionEnter, 1);
    EXPECT_EQ(log->lastCollision.collider->name(), "AFront");
    EXPECT_GT(target->GetComponent<Rigidbody>()->velocity().x, 0.5f);  // pushed
    target->GetComponent<Rigidbody>()->SetVelocity(glm::vec3(0.0f));
    runner.transform().SetPosition(glm::vec3(0, 2, -20));  // the pair ends
    runner.GetComponent<Rigidbody>()->SetVelocity(glm::vec3(0.0f));
    h.StepFrames(3);
  }
  EXPECT_EQ(h.world().errors().count(), 0u);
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

// A layer change during play re-filters the pairs the object is already in: moved to a layer
// that does not pair with the other, an overlap ends at the next step; moved back, it begins again.
TEST(Contacts, ALayerChangeDuringPlayEndsAndRestartsAnOverlap) {
  constexpr int kZoneLayer = 10;
  constexpr int kVisitorLayer = 11;
  constexpr int kApart = 12;  // pairs with neither
  struct Case {
    const char* what;
    bool zoneMoves;  // else the visitor's body changes layer
  };
  for (const Case c : {Case{"standalone trigger", true}, Case{"visiting body", false}}) {
    SCOPED_TRACE(c.what);
    testing::Harness h;
    Physics(h).SetLayerCollision(kApart, kZoneLayer, false);
    Physics(h).SetLayerCollision(kApart, kVisitorLayer, false);
    GameObject& zone = MakeObject(h.world(), "Zone", glm::vec3(0), Kind::Static);
    zone.AddComponent<BoxCollider>(glm::vec3(2)).SetTrigger(true);
    zone.SetLayer(kZoneLayer);
    GameObject& visitor = MakeBall(h.world(), "Visitor", glm::vec3(0), 0.5f, Kind::Kinematic);
    visitor.SetLayer(kVisitorLayer);
    ContactLog& log = zone.AddComponent<ContactLog>();
    GameObject& mover = c.zoneMoves ? zone : visitor;
    const int home = mover.layer();
    h.StepFrames(4);
    ASSERT_EQ(log.triggerEnter, 1);
    ASSERT_EQ(log.triggerExit, 0);

    mover.SetLayer(kApart);
    h.StepFrames(4);
    EXPECT_EQ(log.triggerExit, 1);
    const int stays = log.triggerStay;
    h.StepFrames(4);
    EXPECT_EQ(log.triggerStay, stays) << "still paired on a layer that pairs with nothing";

    mover.SetLayer(home);
    h.StepFrames(4);
    EXPECT_EQ(log.triggerEnter, 2);
    EXPECT_GT(log.triggerStay, stays);
    EXPECT_EQ(h.world().errors().count(), 0u);
  }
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
