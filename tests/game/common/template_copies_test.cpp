/*
 * Checks the KvoHelper calls that turn registered templates into objects of a World: one swaps an
 * object for a copy, the other creates several copies and pushes them apart. Each test builds its
 * own Workshop, a scene with a moved and turned Room and two templates. Coin copies carry a Body,
 * which receives the push, and an AwakePose, which captures the pose seen during Awake. That
 * capture tells a copy placed before it wakes from one moved afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/error.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/templates.h"
#include "engine/testing/harness.h"
#include "game/common/kvo_helper.h"

namespace Korvath::test {
namespace {

/// Stands in for the physics rigid body: the helper only reads and writes its velocities.
class Body : public engine::Component {
 public:
  glm::vec3 velocity() const { return _velocity; }
  void SetVelocity(const glm::vec3& v) { _velocity = v; }
  glm::vec3 angularVelocity() const { return _angularVelocity; }
  void SetAngularVelocity(const glm::vec3& v) { _angularVelocity = v; }

 private:
  glm::vec3 _velocity{0, 1, 0};  // the template drops its copies with some speed already
  glm::vec3 _angularVelocity{0};
};

/// Records where its object stood when it woke up.
struct AwakePose : engine::Component {
  // No test places a copy at -1, so a matching pose also proves that Awake ran.
  glm::vec3 localPosition{-1};
  glm::vec3 position{-1};
  engine::GameObject* parent = nullptr;
  void Awake() override {
    localPosition = transform().localPosition();
    position = transform().position();
    parent = gameObject().parent();
  }
};

struct Workshop {
  // h must stay declared before room, whose initialiser creates an object in its World. The seed
  // 42 is repeated by the twin generator in the spread test, so both must change together.
  engine::testing::Harness h{42};
  engine::GameObject& room = h.world().CreateObject("Room");
  Workshop() {
    // A parent away from the origin and turned 90 degrees makes local and world poses differ, so
    // confusing the two fails the tests.
    room.transform().SetPosition({10, 0, 0});
    room.transform().SetEulerAngles({0, 90, 0});
    auto& templates = h.world().Get<engine::Templates>();
    templates.Register("Coin", [](engine::World& w, engine::GameObject* parent) -> engine::GameObject& {
      engine::GameObject& coin = w.CreateObject("Coin", parent);
      coin.AddComponent<Body>();
      coin.AddComponent<AwakePose>();
      w.CreateObject("Shine", &coin);
      return coin;
    });
    // Pebble has no Body, which is what the failing spread at the end relies on.
    templates.Register("Pebble", [](engine::World& w, engine::GameObject* parent) -> engine::GameObject& {
      return w.CreateObject("Pebble", parent);
    });
  }
};

TEST(KvoHelperReplaceObject, CopyTakesTheOldLocalPoseAndTheOldOneIsGone) {
  Workshop w;
  engine::GameObject& old = w.h.world().CreateObject("Placeholder", &w.room);
  old.transform().SetLocalPosition({1, 2, 3});
  old.transform().SetLocalEulerAngles({0, 30, 0});
  old.transform().SetLocalScale({2, 2, 2});
  // World position and local rotation are read now because the replacement destroys old, after
  // which its transform must not be used.
  const glm::vec3 oldWorld = old.transform().position();
  const glm::quat oldLocalRotation = old.transform().localRotation();
  const engine::Ref<engine::GameObject> oldRef(old);

  engine::GameObject& copy = KvoHelper::ReplaceObject(old, "Coin");

  EXPECT_FALSE(oldRef);  // destroyed at once, not at the end of the frame
  EXPECT_EQ(copy.parent(), &w.room);
  EXPECT_EQ(copy.transform().localPosition(), glm::vec3(1, 2, 3));
  // A quaternion and its negation describe the same rotation, so the absolute dot product is
  // compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(copy.transform().localRotation(), oldLocalRotation)), 1.0f, 1e-6f);
  EXPECT_EQ(copy.transform().localScale(), glm::vec3(2));
  // The copy woke up already in place.
  const AwakePose* pose = copy.GetComponent<AwakePose>();
  ASSERT_NE(pose, nullptr);
  EXPECT_EQ(pose->localPosition, glm::vec3(1, 2, 3));
  EXPECT_NEAR(glm::distance(pose->position, oldWorld), 0.0f, 1e-4f);
  EXPECT_EQ(pose->parent, &w.room);
}

TEST(KvoHelperReplaceObject, UnknownTemplateLeavesTheOldObject) {
  Workshop w;
  engine::GameObject& old = w.h.world().CreateObject("Placeholder", &w.room);
  const engine::Ref<engine::GameObject> oldRef(old);
  const std::size_t before = w.h.world().objectCount();
  EXPECT_THROW(KvoHelper::ReplaceObject(old, "Nothing"), engine::MissingKey);
  EXPECT_TRUE(oldRef);
  // An equal count shows that the failed lookup left no partly built copy behind.
  EXPECT_EQ(w.h.world().objectCount(), before);
}

TEST(KvoHelperInstantiateAndSpread, CopiesSpreadAlongSeededDirections) {
  Workshop w;
  const glm::vec3 spot(3, 4, 5);
  const float force = 6.0f;
  // The same seed in a twin generator predicts every direction: the draws come from the World.
  engine::Random twin(42);

  KvoHelper::InstantiateAndSpread<Body>(w.h.world(), "Coin", 4, spot, &w.room, force);

  // The room starts without children, so this list holds just the copies, and its order pairs each
  // one with a draw of twin.
  const std::vector<engine::GameObject*>& coins = w.room.children();
  ASSERT_EQ(coins.size(), 4u);
  for (engine::GameObject* coin : coins) {
    EXPECT_EQ(coin->name(), "Coin");
    EXPECT_NEAR(glm::distance(coin->transform().position(), spot), 0.0f, 1e-4f);
    // The expected world rotation is identity although the room is turned, so copies must not
    // inherit the parent's rotation.
    EXPECT_NEAR(std::abs(glm::dot(coin->transform().rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(coin->GetComponent<AwakePose>()->position, spot), 0.0f, 1e-4f);

    // One draw per coin feeds both velocities; an extra draw in the helper would shift the
    // directions of later coins. A direction of (1, 0, 0) gives a push of (6, 0, 0), hence
    // velocity (6, 1, 0) and angular velocity (6, 0, 0).
    const glm::vec3 push = twin.OnUnitSphere() * force;
    const Body& body = *coin->GetComponent<Body>();
    EXPECT_NEAR(glm::distance(body.velocity(), glm::vec3(0, 1, 0) + push), 0.0f, 1e-5f);  // added, not set
    EXPECT_NEAR(glm::distance(body.angularVelocity(), push), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(push), force, 1e-4f);
  }
  EXPECT_NE(coins[0]->GetComponent<Body>()->angularVelocity(), coins[1]->GetComponent<Body>()->angularVelocity());
}

TEST(KvoHelperInstantiateAndSpread, NoAmountMakesNothingAndACopyWithoutBodyFails) {
  Workshop w;
  KvoHelper::InstantiateAndSpread<Body>(w.h.world(), "Coin", 0, {}, &w.room, 1.0f);
  KvoHelper::InstantiateAndSpread<Body>(w.h.world(), "Coin", -3, {}, &w.room, 1.0f);
  EXPECT_TRUE(w.room.children().empty());

  // The template itself is found; the exception comes from the copy lacking the requested
  // component.
  EXPECT_THROW(KvoHelper::InstantiateAndSpread<Body>(w.h.world(), "Pebble", 2, {}, nullptr, 1.0f),
               engine::MissingObject);
}

}  // namespace
}  // namespace Korvath::test
