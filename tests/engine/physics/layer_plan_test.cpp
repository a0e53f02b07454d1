#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/layers.h"
#include "engine/physics/plane_collider.h"
#include "physics_fixture.h"

namespace engine::physics::test {
namespace {

using ::testing::UnorderedElementsAreArray;

struct Visitor {
  const char* name;
  int layer;
};

// One visitor on each kind of layer: every planned one and an open one.
const Visitor kVisitors[] = {
    {"Ground", layers::kGround},
    {"Character", layers::kCharacters},
    {"Ball", layers::kBall},
    {"GoalFrame", layers::kGoals},
    {"Keeper", layers::kKeepers},
    {"ContactZone", layers::kContactZones},
    {"RangeZone", layers::kRangeZones},
    {"CageZone", layers::kCageZones},
    {"Projectile", layers::kProjectiles},
    {"Wall", layers::kWalls},
    {"LineUp", layers::kLineUp},
    {"Default", layers::kDefault},
    {"Open", 5},
};

// A zone (a trigger on a kinematic body, as a detection brain makes it) on `zoneLayer`, with a
// small dynamic sphere on every visitor layer inside it: the zone hears exactly those of `seen`.
struct ZoneCase {
  const char* zone;
  int zoneLayer;
  std::vector<std::string> seen;
};

TEST(LayerPlan, EachZoneHearsOnlyTheLayersItsListenersHandle) {
  const ZoneCase cases[] = {
      {"InContact", layers::kContactZones, {"Character", "Ball", "Projectile"}},
      {"InRange", layers::kRangeZones, {"Character", "Ball", "GoalFrame"}},
      {"InCage", layers::kCageZones, {"Ball"}},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.zone);
    testing::Harness h;
    ApplyLayerPlan(Physics(h));
    GameObject& zone = MakeObject(h.world(), c.zone, glm::vec3(0, 5, 0), Kind::Kinematic);
    zone.SetLayer(c.zoneLayer);
    zone.AddComponent<SphereCollider>(3.0f).SetTrigger(true);
    ContactLog& log = zone.AddComponent<ContactLog>();
    for (const Visitor& v : kVisitors) {
      GameObject& visitor = MakeBall(h.world(), v.name, glm::vec3(0, 5, 0), 0.1f);
      visitor.SetLayer(v.layer);
      visitor.GetComponent<Rigidbody>()->SetUseGravity(false);
      visitor.GetComponent<SphereCollider>()->SetTrigger(true);  // visitors never push each other
    }
    h.StepFrames(3);
    std::vector<std::string> heard;
    for (const std::string& line : log.lines) {
      if (line.rfind("TriggerEnter ", 0) == 0) heard.push_back(line.substr(13));
    }
    EXPECT_THAT(heard, UnorderedElementsAreArray(c.seen));
  }
}

// Which visitors rest on the plane pitch and which fall through it: only the ball among the
// play objects (goals, keepers and walls are static or kinematic, and field characters run
// with their height frozen, so the plan leaves them apart).
TEST(LayerPlan, ThePitchCarriesSolidPlayObjectsAndNothingElse) {
  testing::Harness h;
  ApplyLayerPlan(Physics(h));
  GameObject& pitch = h.world().CreateObject("Pitch");
  pitch.SetLayer(layers::kGround);
  pitch.AddComponent<PlaneCollider>();
  std::vector<GameObject*> dropped;
  float x = 0.0f;
  for (const Visitor& v : kVisitors) {
    GameObject& visitor = MakeBall(h.world(), v.name, glm::vec3(x += 2.0f, 1, 0), 0.5f);
    visitor.SetLayer(v.layer);
    dropped.push_back(&visitor);
  }
  h.StepSeconds(1.0f);
  std::vector<std::string> resting;
  for (const GameObject* o : dropped) {
    if (o->transform().position().y > 0.4f) resting.push_back(o->name());
  }
  EXPECT_THAT(resting, UnorderedElementsAreArray({"Ball", "Default", "Open"}));
}

TEST(LayerPlan, IsSymmetricAndLeavesTheEngineDefaultUntilApplied) {
  const LayerMatrix plan = LayerPlan();
  for (int a = 0; a < kLayerCount; ++a) {
    for (int b = 0; b < kLayerCount; ++b) EXPECT_EQ(plan.Collide(a, b), plan.Collide(b, a)) << a << " " << b;
  }
  testing::Harness h;
  EXPECT_TRUE(Physics(h).LayersCollide(layers::kCageZones, layers::kCharacters));
  ApplyLayerPlan(Physics(h));
  EXPECT_FALSE(Physics(h).LayersCollide(layers::kCageZones, layers::kCharacters));
  EXPECT_TRUE(Physics(h).LayersCollide(layers::kDefault, 31));
}

}  // namespace
}  // namespace engine::physics::test
