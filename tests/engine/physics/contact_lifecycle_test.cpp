#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine::physics::test {
namespace {

// A static trigger box with two dynamic balls hanging in it (no gravity).
struct TriggerScene {
  testing::Harness h;
  GameObject& goal = h.world().CreateObject("Goal");
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  ContactLog* goalLog = nullptr;

  TriggerScene() {
    goal.AddComponent<BoxCollider>(glm::vec3(4, 4, 4)).SetTrigger(true);
    goalLog = &goal.AddComponent<ContactLog>();
    first = &MakeBall(h.world(), "First", glm::vec3(-1, 0, 0));
    second = &MakeBall(h.world(), "Second", glm::vec3(1, 0, 0));
    for (GameObject* ball : {first, second}) ball->GetComponent<Rigidbody>()->SetUseGravity(false);
  }
};

TEST(ContactLifecycle, DestroyingBothSidesInsideOnTriggerEnterIsSafe) {
  TriggerScene s;
  int survivorsEntered = 0;
  s.goalLog->onTriggerEnter = [&](Collider& other) {
    if (other.name() == "First") {
      s.h.world().Destroy(other.gameObject());
      s.h.world().Destroy(s.goal);
    } else {
      ++survivorsEntered;
    }
  };
  ContactLog& secondLog = s.second->AddComponent<ContactLog>();
  s.h.StepFrames(5);
  EXPECT_EQ(s.h.world().Find("First"), nullptr);
  EXPECT_EQ(s.h.world().Find("Goal"), nullptr);
  EXPECT_EQ(survivorsEntered, 1);  // the rest of that step's events still arrive
  EXPECT_EQ(secondLog.triggerEnter, 1);
  EXPECT_EQ(secondLog.triggerExit, 0);  // the goal left physics: its pairs end silently
  EXPECT_EQ(Physics(s.h).colliderCount(), 1u);
  EXPECT_EQ(Physics(s.h).contactPairCount(), 0u);
  EXPECT_EQ(s.h.world().errors().count(), 0u);
}

// Contacts go to an object's listening components in the order they were added; one added by a
// callback hears the rest of that delivery, and a destroyed one is gone from the next step on.
TEST(ContactLifecycle, ListenersAddedOrDestroyedInsideCallbacksComeAndGoInOrder) {
  TriggerScene s;
  std::vector<std::string> heard;
  ContactLog* added = nullptr;
  s.goalLog->onTriggerEnter = [&](Collider& other) {
    heard.push_back("first " + other.name());
    if (added) return;
    added = &s.goal.AddComponent<ContactLog>();
    added->onTriggerEnter = [&heard](Collider& o) { heard.push_back("added " + o.name()); };
    s.h.world().Destroy(*s.goalLog);
  };
  s.h.StepFrames(2);  // one fixed step: both balls enter
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(heard, std::vector<std::string>({"first First", "added First", "first Second", "added Second"}));
  s.h.StepFrames(2);  // two more steps; the first listener was destroyed at the end of its frame
  EXPECT_EQ(s.goal.contactListeners().size(), 1u);
  EXPECT_EQ(added->triggerStay, 4);  // two balls, two steps
  EXPECT_EQ(s.h.world().errors().count(), 0u);
}

TEST(ContactLifecycle, CreatingAndDisablingCollidersInsideCallbacksIsSafe) {
  TriggerScene s;
  GameObject* spawned = nullptr;
  s.goalLog->onTriggerEnter = [&](Collider& other) {
    if (other.name() == "First" && !spawned) {
      spawned = &MakeBall(s.h.world(), "Spawned", glm::vec3(0, 1, 0));
      spawned->GetComponent<Rigidbody>()->SetUseGravity(false);
      // The other side of this very event stops hearing of it once it leaves physics.
      other.SetEnabled(false);
      s.second->GetComponent<SphereCollider>()->SetEnabled(false);
    }
  };
  ContactLog& firstLog = s.first->AddComponent<ContactLog>();
  ContactLog& secondLog = s.second->AddComponent<ContactLog>();
  s.h.StepFrames(3);  // two fixed steps: the spawned ball takes part in the second
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(firstLog.triggerEnter, 0);
  EXPECT_EQ(secondLog.triggerEnter, 0);
  EXPECT_EQ(s.goalLog->lines, std::vector<std::string>({"TriggerEnter First", "TriggerEnter Spawned"}));
  EXPECT_EQ(s.h.world().errors().count(), 0u);
}

TEST(ContactLifecycle, DeactivatingRemovesFromPhysicsWithoutExitAndReactivatingEntersAgain) {
  TriggerScene s;
  s.h.StepFrames(2);
  EXPECT_EQ(s.goalLog->triggerEnter, 2);
  EXPECT_EQ(Physics(s.h).colliderCount(), 3u);
  EXPECT_EQ(Physics(s.h).bodyCount(), 2u);

  s.first->SetActive(false);
  EXPECT_EQ(Physics(s.h).colliderCount(), 2u);
  EXPECT_EQ(Physics(s.h).bodyCount(), 1u);
  EXPECT_FALSE(s.first->GetComponent<SphereCollider>()->inPhysics());
  s.h.StepFrames(3);
  EXPECT_EQ(s.goalLog->triggerExit, 0);
  const auto hit = Physics(s.h).Raycast(glm::vec3(-5, 0, 0), glm::vec3(1, 0, 0));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->name(), "Second");  // the deactivated ball is gone from queries too

  s.first->SetActive(true);
  s.h.StepFrames(1);
  EXPECT_EQ(s.goalLog->triggerEnter, 3);
}

TEST(ContactLifecycle, ExceptionInACallbackIsCountedAndOthersStillRun) {
  TriggerScene s;
  s.goalLog->onTriggerEnter = [](Collider& other) {
    if (other.name() == "First") throw MissingObject("the keeper");
  };
  ContactLog& secondLog = s.second->AddComponent<ContactLog>();
  s.h.StepFrames(2);
  EXPECT_EQ(s.h.world().errors().count(), 1u);
  EXPECT_NE(s.h.world().errors().recent().front().find("OnTriggerEnter of Goal"), std::string::npos);
  EXPECT_EQ(secondLog.triggerEnter, 1);
}

TEST(ContactLifecycle, AddingABodyAboveStaticCollidersTurnsThemIntoItsShape) {
  testing::Harness h;
  MakeGround(h.world());
  // Collider first, body later (and removed again): the collider follows.
  GameObject& crate = h.world().CreateObject("Crate");
  crate.transform().SetPosition(glm::vec3(0, 3, 0));
  GameObject& part = h.world().CreateObject("Part", &crate);
  part.transform().SetLocalPosition(glm::vec3(0.5f, 0, 0));
  part.AddComponent<BoxCollider>(glm::vec3(1, 1, 1));
  h.StepFrames(5);
  EXPECT_EQ(crate.transform().position().y, 3.0f);

  Rigidbody& body = crate.AddComponent<Rigidbody>();
  EXPECT_EQ(part.GetComponent<BoxCollider>()->attachedRigidbody(), &body);
  body.SetConstraints(RigidbodyConstraints::FreezeRotation);
  h.StepSeconds(2.0f);
  EXPECT_NEAR(part.transform().position().y, 0.5f, 0.02f);  // the offset part rests on the ground

  body.SetEnabled(false);
  EXPECT_EQ(part.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  const float y = crate.transform().position().y;
  h.StepSeconds(0.5f);
  EXPECT_EQ(crate.transform().position().y, y);
  EXPECT_EQ(h.world().errors().count(), 0u);
}

}  // namespace
}  // namespace engine::physics::test
