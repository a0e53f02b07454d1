#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/contact_tracker.h"

namespace engine::physics {
namespace {

// "Enter 1-2" per event, naming the pair by its serials.
std::vector<std::string> Describe(const ContactTracker& tracker) {
  std::vector<std::string> out;
  for (const ContactEvent& e : tracker.events()) {
    const char* phase = e.phase == ContactPhase::Enter ? "Enter" : e.phase == ContactPhase::Stay ? "Stay" : "Exit";
    out.push_back(std::string(phase) + " " + std::to_string(e.pair->a.serial) + "-" + std::to_string(e.pair->b.serial) +
                  (e.pair->trigger ? " trigger" : ""));
  }
  return out;
}

const ColliderKey k1{0, 1};
const ColliderKey k2{5, 2};
const ColliderKey k3{2, 3};

void Touch(ContactTracker& t, ColliderKey a, ColliderKey b, bool trigger = false) {
  t.AddPoint(a, b, trigger, glm::vec3(0), glm::vec3(0, 1, 0), -0.01f);
}

TEST(ContactTracker, DerivesEnterStayExitFromConsecutiveSteps) {
  ContactTracker t;
  struct Step {
    std::vector<std::pair<ColliderKey, ColliderKey>> touching;
    std::vector<std::string> events;
  };
  const Step steps[] = {
      {{{k2, k1}}, {"Enter 1-2"}},
      {{{k1, k2}, {k3, k1}}, {"Stay 1-2", "Enter 1-3"}},
      {{{k1, k3}}, {"Exit 1-2", "Stay 1-3"}},
      {{}, {"Exit 1-3"}},
      {{}, {}},
  };
  for (const Step& step : steps) {
    t.BeginStep();
    for (const auto& [a, b] : step.touching) Touch(t, a, b);
    t.Finish();
    EXPECT_EQ(Describe(t), step.events);
  }
}

TEST(ContactTracker, MergesPointsOfAPairAndOrientsNormalsTowardsTheLowerSerial) {
  // Points of one pair arrive in a row (one manifold) or apart (several manifolds of a
  // compound body, with other pairs between): either way they merge in arrival order.
  struct Case {
    const char* name;
    bool interleaved;
  };
  for (const Case& c : {Case{"InARow", false}, Case{"Apart", true}}) {
    SCOPED_TRACE(c.name);
    ContactTracker t;
    t.BeginStep();
    for (int i = 0; i < 6; ++i) {
      t.AddPoint(k2, k1, false, glm::vec3(static_cast<float>(i)), glm::vec3(0, 1, 0), -0.1f);
      if (c.interleaved) Touch(t, k3, k1);
    }
    t.Finish();
    ASSERT_EQ(t.pairs().size(), c.interleaved ? 2u : 1u);
    const TrackedPair& pair = t.pairs()[0];
    EXPECT_EQ(pair.a.slot, k1.slot);
    EXPECT_EQ(pair.b.slot, k2.slot);
    EXPECT_EQ(pair.pointCount, 4);  // at most four kept, the first ones
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pair.points[static_cast<std::size_t>(i)].point.x, static_cast<float>(i));
    EXPECT_EQ(pair.points[0].normal, glm::vec3(0, -1, 0));  // it pointed towards k2
    EXPECT_EQ(Describe(t).front(), "Enter 1-2");
  }
}

TEST(ContactTracker, ChangeOfTriggerKindIsAnExitAndAnEnter) {
  ContactTracker t;
  t.BeginStep();
  Touch(t, k1, k2, false);
  t.Finish();
  t.BeginStep();
  Touch(t, k1, k2, true);
  t.Finish();
  EXPECT_EQ(Describe(t), std::vector<std::string>({"Exit 1-2", "Enter 1-2 trigger"}));
  t.Clear();
  t.BeginStep();
  t.Finish();
  EXPECT_TRUE(t.events().empty());
}

}  // namespace
}  // namespace engine::physics
