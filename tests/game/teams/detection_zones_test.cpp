#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"
#include "game/teams/add_detection_zone.h"
#include "game/teams/detector_brain.h"
#include "game/teams/sub_detector.h"

namespace Korvath {
namespace {

using engine::GameObject;
using engine::physics::CapsuleCollider;
using engine::physics::Rigidbody;
using engine::physics::SphereCollider;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Listens to one zone from its first frame while enabled, as the game's listeners do: it looks
/// the zone up by id to add itself (on its first frame, and when enabled again) and to remove
/// itself (when disabled), and writes "<state> <other> <tag>" lines.
class ZoneListener : public engine::Component {
 public:
  ZoneListener(DetectorBrain& brain, std::string id) : _brain(brain), _id(std::move(id)) {}
  std::vector<std::string> lines;

  void OnDetected(DetectionStates state, engine::physics::Collider& other, const std::string& tag) {
    lines.push_back(std::string(ToString(state)) + " " + other.name() + " " + tag);
  }
  /// Lines of `state`, optionally only those about the object named `other`.
  int Count(DetectionStates state, const std::string& other = "") const {
    const std::string head = std::string(ToString(state)) + " " + other;
    int n = 0;
    for (const std::string& line : lines) n += line.rfind(head, 0) == 0 ? 1 : 0;
    return n;
  }

 protected:
  void Start() override {
    _started = true;
    OnEnable();
  }
  void OnEnable() override {
    if (_started) _brain.Detection(_id).Add(this, &ZoneListener::OnDetected);  // fails for an unknown id
  }
  void OnDisable() override {
    if (_started) _brain.Detection(_id).Remove(this, &ZoneListener::OnDetected);
  }

 private:
  DetectorBrain& _brain;
  std::string _id;
  bool _started = false;
};

GameObject& AddZone(engine::World& world, GameObject& parent, const std::string& id, float radius,
                    std::vector<std::string> tags) {
  GameObject& zone = world.CreateObject(id, &parent);
  AddDetectionZone<SphereCollider>(zone, id, std::move(tags), radius);
  return zone;
}

GameObject& AddTagged(engine::World& world, const std::string& name, const std::string& tag, const glm::vec3& at) {
  GameObject& o = world.CreateObject(name);
  o.SetTag(tag);
  o.transform().SetPosition(at);
  o.AddComponent<Rigidbody>().SetUseGravity(false);
  o.AddComponent<SphereCollider>(0.2f);
  return o;
}

/// A character (dynamic capsule, no gravity) with a brain holding "InContact" (0.6 m) and
/// "InRange" (3 m) zones, built like a template copy.
struct CharacterScene {
  engine::testing::Harness h;
  engine::testing::LogCapture log{h.world().log()};
  GameObject* character = nullptr;
  GameObject* detection = nullptr;
  DetectorBrain* brain = nullptr;
  SubDetector* contact = nullptr;
  SubDetector* range = nullptr;

  CharacterScene() {
    engine::World& w = h.world();
    engine::World::BuildScope scope(w);
    character = &w.CreateObject("Character");
    character->SetTag("Character");
    character->AddComponent<Rigidbody>().SetUseGravity(false);
    character->AddComponent<CapsuleCollider>(0.4f, 1.8f);
    detection = &w.CreateObject("Detection", character);
    detection->AddComponent<Rigidbody>();
    brain = &detection->AddComponent<DetectorBrain>();
    contact =
        AddZone(w, *detection, "InContact", 0.6f, {"Ball", "Character", "Projectile"}).GetComponent<SubDetector>();
    range = AddZone(w, *detection, "InRange", 3.0f, {"Ball", "Goal", "Character"}).GetComponent<SubDetector>();
  }
};

TEST(DetectionZones, ZonesRegisterTheirOwnEventAndTheBrainBodyTurnsKinematic) {
  CharacterScene s;
  const DetectorBrain::DetectionTable& table = s.brain->Detections();
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.at("InContact").get(), &s.contact->eventDetection());
  EXPECT_EQ(&s.brain->Detection("InRange"), &s.range->eventDetection());
  EXPECT_EQ(s.range->detectorBrain(), s.brain);
  EXPECT_EQ(s.range->collider(), s.range->gameObject().GetComponent<SphereCollider>());
  EXPECT_EQ(s.brain->rigidbody(), s.detection->GetComponent<Rigidbody>());
  EXPECT_TRUE(s.brain->rigidbody()->isKinematic());
  EXPECT_FALSE(s.character->GetComponent<Rigidbody>()->isKinematic());

  // Triggers from creation, as the scene data builds them.
  EXPECT_TRUE(s.range->collider()->isTrigger());
  EXPECT_TRUE(s.contact->collider()->isTrigger());

  try {
    s.brain->Detection("InCage");
    ADD_FAILURE() << "no error for an unknown zone id";
  } catch (const engine::MissingKey& e) {
    EXPECT_EQ(e.key(), "InCage");
    EXPECT_NE(std::string(e.what()).find("Detection"), std::string::npos);
  }
}

TEST(DetectionZones, StayingObjectGivesOneEnterAStayPerStepAndOneExitWithTheMatchedTag) {
  CharacterScene s;
  ZoneListener& inRange = s.character->AddComponent<ZoneListener>(*s.brain, "InRange");
  ZoneListener& inContact = s.character->AddComponent<ZoneListener>(*s.brain, "InContact");
  s.h.StepFrames(1);  // zones are triggers, listeners subscribed
  GameObject& ball = AddTagged(s.h.world(), "Ball", "Ball", glm::vec3(2, 0, 0));
  const std::uint64_t stepsBefore = s.h.world().time().fixedStepCount();
  s.h.StepSeconds(0.5f);
  const auto steps = static_cast<int>(s.h.world().time().fixedStepCount() - stepsBefore);
  ball.transform().SetPosition(glm::vec3(10, 0, 0));
  s.h.StepFrames(3);

  // The third argument is the matched tag, never the zone id.
  EXPECT_THAT(inRange.lines, ::testing::Contains("Enter Ball Ball"));
  EXPECT_EQ(inRange.Count(DetectionStates::Enter, "Ball"), 1);
  EXPECT_EQ(inRange.Count(DetectionStates::Stay, "Ball"), steps - 1);
  EXPECT_EQ(inRange.Count(DetectionStates::Exit, "Ball"), 1);
  // The range zone also sees its own character, all along.
  EXPECT_EQ(inRange.Count(DetectionStates::Enter, "Character"), 1);
  EXPECT_EQ(inRange.Count(DetectionStates::Exit, "Character"), 0);
  // The contact zone (0.6 m) never reached the ball; it does touch its own character's capsule,
  // a body apart from the brain's.
  EXPECT_THAT(inContact.lines, ::testing::Each(::testing::HasSubstr("Character Character")));
  EXPECT_EQ(inContact.Count(DetectionStates::Enter), 1);
  EXPECT_EQ(s.h.world().errors().count(), 0u);
}

TEST(DetectionZones, OnlyAcceptedTagsAreReported) {
  struct Case {
    const char* name;
    std::vector<std::string> accepted;
    std::string tag;
    const char* expected;            // first line, or nullptr for none
    std::string retag;               // the object's tag changes to this before it arrives ("": no change)
    std::vector<std::string> grown;  // entries added to AcceptedTags after the zone's first frame
  };
  const Case cases[] = {
      {"FirstListedMatch", {"Ball", "Goal", "Character"}, "Goal", "Enter Other Goal", "", {}},
      {"DuplicateEntries", {"Goal", "Goal"}, "Goal", "Enter Other Goal", "", {}},
      {"NotAccepted", {"Ball", "Goal", "Character"}, "Untagged", nullptr, "", {}},
      {"CaseMatters", {"goal"}, "Goal", nullptr, "", {}},
      {"EmptyList", {}, "Ball", nullptr, "", {}},
      {"RetaggedIntoTheList", {"Ball"}, "Untagged", "Enter Other Ball", "Ball", {}},
      {"RetaggedOutOfTheList", {"Ball"}, "Ball", nullptr, "Goal", {}},
      {"ListGrownDuringPlay", {"Ball"}, "Projectile", "Enter Other Projectile", "", {"Projectile"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterScene s;
    s.character->SetTag("Player");  // out of the way: the zone would see its own character
    s.range->AcceptedTags = c.accepted;
    ZoneListener& listener = s.detection->AddComponent<ZoneListener>(*s.brain, "InRange");
    s.h.StepFrames(1);
    for (const std::string& tag : c.grown) s.range->AcceptedTags.push_back(tag);
    GameObject& other = AddTagged(s.h.world(), "Other", c.tag, glm::vec3(0, 0, 10));
    if (!c.retag.empty()) other.SetTag(c.retag);
    other.transform().SetPosition(glm::vec3(0, 0, 2));
    s.h.StepFrames(5);
    if (c.expected) {
      ASSERT_FALSE(listener.lines.empty());
      EXPECT_EQ(listener.lines.front(), c.expected);
      EXPECT_EQ(listener.Count(DetectionStates::Enter), 1);
    } else {
      EXPECT_THAT(listener.lines, IsEmpty());
    }
  }
}

TEST(DetectionZones, DisablingOneListenerLeavesTheOthers) {
  CharacterScene s;
  ZoneListener& own = s.character->AddComponent<ZoneListener>(*s.brain, "InContact");
  GameObject& controller = s.h.world().CreateObject("Controller");
  ZoneListener& automatic = controller.AddComponent<ZoneListener>(*s.brain, "InContact");
  s.h.StepFrames(1);
  automatic.SetEnabled(false);  // the human takes this character over
  AddTagged(s.h.world(), "Ball", "Ball", glm::vec3(0.5f, 0, 0));
  s.h.StepFrames(3);
  EXPECT_THAT(automatic.lines, IsEmpty());
  EXPECT_EQ(own.Count(DetectionStates::Enter), 2);  // its own capsule and the ball
  EXPECT_EQ(s.contact->eventDetection().size(), 1u);
}

TEST(DetectionZones, ConfigurationErrorsAreLogged) {
  CharacterScene s;
  engine::World& w = s.h.world();
  // A second "InRange" under the same brain is refused; the first stays in the table.
  GameObject& twin = AddZone(w, *s.detection, "InRange", 1.0f, {"Ball"});
  EXPECT_TRUE(s.log.Contains("already has a zone with that id", engine::LogLevel::Error));
  EXPECT_EQ(&s.brain->Detection("InRange"), &s.range->eventDetection());
  EXPECT_NE(&s.brain->Detection("InRange"), &twin.GetComponent<SubDetector>()->eventDetection());

  // A zone with no brain above it, a zone without collider, a brain without body.
  GameObject& stray = w.CreateObject("Stray");
  stray.AddComponent<SphereCollider>();
  SubDetector& strayZone = stray.AddComponent<SubDetector>();
  EXPECT_EQ(strayZone.detectorBrain(), nullptr);
  EXPECT_TRUE(s.log.Contains("no DetectorBrain on the object or above it", engine::LogLevel::Error));
  w.CreateObject("Bare", s.detection).AddComponent<SubDetector>();
  EXPECT_TRUE(s.log.Contains("Get component failed in Bare", engine::LogLevel::Warn));
  w.CreateObject("Bodiless").AddComponent<DetectorBrain>();
  EXPECT_TRUE(s.log.Contains("Get component failed in Bodiless", engine::LogLevel::Warn));
  s.h.StepFrames(3);  // nothing of it fails later
  EXPECT_EQ(w.errors().count(), 0u);
}

TEST(DetectionZones, SceneReferencesSetBeforeCreationAreKept) {
  engine::testing::Harness h;
  engine::World& w = h.world();
  Rigidbody* elsewhere = nullptr;
  SphereCollider* chosen = nullptr;
  DetectorBrain* brain = nullptr;
  SubDetector* detector = nullptr;
  {
    engine::World::BuildScope scope(w);  // the scene sets references before anything wakes up
    GameObject& holder = w.CreateObject("Holder");
    holder.AddComponent<Rigidbody>();
    elsewhere = &w.CreateObject("Elsewhere").AddComponent<Rigidbody>();
    brain = &holder.AddComponent<DetectorBrain>();
    brain->SetRigidbody(elsewhere);
    GameObject& zone = w.CreateObject("Zone", &holder);
    zone.AddComponent<SphereCollider>();
    chosen = &w.CreateObject("Shape").AddComponent<SphereCollider>();
    detector = &zone.AddComponent<SubDetector>();
    detector->SetCollider(chosen);
    detector->detectionID = "InCage";
  }
  EXPECT_EQ(brain->rigidbody(), elsewhere);
  EXPECT_TRUE(elsewhere->isKinematic());
  EXPECT_FALSE(brain->gameObject().GetComponent<Rigidbody>()->isKinematic());
  EXPECT_EQ(detector->collider(), chosen);
  EXPECT_EQ(&brain->Detection("InCage"), &detector->eventDetection());
  h.StepFrames(1);
  EXPECT_TRUE(chosen->isTrigger());
}

TEST(DetectionZones, ADestroyedZonesEventStaysInTheTableForListenersThatLookItUpLater) {
  CharacterScene s;
  DetectionEvent& event = s.range->eventDetection();
  ZoneListener& listener = s.character->AddComponent<ZoneListener>(*s.brain, "InRange");
  s.h.StepFrames(1);
  EXPECT_EQ(event.size(), 1u);
  s.h.world().Destroy(s.range->gameObject());
  s.h.StepFrames(1);
  ASSERT_EQ(s.brain->Detections().count("InRange"), 1u);
  EXPECT_EQ(&s.brain->Detection("InRange"), &event);
  listener.SetEnabled(false);  // looks "InRange" up to remove itself: no missing-key error
  EXPECT_EQ(event.size(), 0u);
  listener.SetEnabled(true);
  listener.lines.clear();
  AddTagged(s.h.world(), "Ball", "Ball", glm::vec3(1, 0, 0));
  s.h.StepFrames(3);
  EXPECT_THAT(listener.lines, IsEmpty());  // the zone is gone: its event is never raised again
  EXPECT_EQ(s.h.world().errors().count(), 0u);

  // Its id stays taken: a new zone with it is refused like any second one.
  GameObject& again = AddZone(s.h.world(), *s.detection, "InRange", 2.0f, {"Ball"});
  EXPECT_TRUE(s.log.Contains("already has a zone with that id", engine::LogLevel::Error));
  EXPECT_NE(&s.brain->Detection("InRange"), &again.GetComponent<SubDetector>()->eventDetection());
}

// A resting ball, and a zone made right next to it in the middle of play (inside a fixed step,
// before the next physics step): the zone reports the ball and never pushes it.
class ZoneMaker : public engine::Component {
 public:
  ZoneMaker(GameObject& holder, ZoneListener*& listener) : _holder(holder), _listener(listener) {}

 protected:
  void FixedUpdate() override {
    if (_made) return;
    _made = true;
    DetectorBrain& brain = *_holder.GetComponent<DetectorBrain>();
    AddZone(world(), _holder, "InContact", 1.0f, {"Ball"});
    _listener = &_holder.AddComponent<ZoneListener>(brain, "InContact");
  }

 private:
  GameObject& _holder;
  ZoneListener*& _listener;
  bool _made = false;
};

TEST(DetectionZones, AZoneMadeDuringPlayNeverPushes) {
  engine::testing::Harness h;
  GameObject& ball = AddTagged(h.world(), "Ball", "Ball", glm::vec3(0.5f, 0, 0));
  GameObject& holder = h.world().CreateObject("Holder");
  holder.AddComponent<Rigidbody>();
  holder.AddComponent<DetectorBrain>();
  ZoneListener* listener = nullptr;
  holder.AddComponent<ZoneMaker>(holder, listener);
  h.StepFrames(10);
  ASSERT_NE(listener, nullptr);
  // The zone's first physics step came before its listener's first frame: it hears Stays.
  EXPECT_GT(listener->Count(DetectionStates::Stay, "Ball"), 5);
  EXPECT_EQ(ball.transform().position(), glm::vec3(0.5f, 0, 0));
  EXPECT_EQ(ball.GetComponent<Rigidbody>()->velocity(), glm::vec3(0));
  EXPECT_EQ(h.world().errors().count(), 0u);
}

}  // namespace
}  // namespace Korvath
