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

TEST(ContactTracker, EachStepReportsOnlyItsOwnPoints) {
  // Pair storage is reused from step to step, whether the pairs arrive in key order or not: a
  // pair reports the points of its own step only, and a pair without points reports none.
  struct Arrival {
    ColliderKey a;
    ColliderKey b;
    int points;  // 0: a pair without points
    float y;     // where its points are
  };
  struct Step {
    std::vector<Arrival> arrivals;
    std::vector<std::pair<int, float>> expected;  // per pair in key order: points, y of the first
  };
  const Step steps[] = {
      {{{k1, k2, 4, 1.0f}, {k1, k3, 0, 0.0f}}, {{4, 1.0f}, {0, 0.0f}}},
      {{{k1, k3, 1, 2.0f}, {k1, k2, 0, 0.0f}}, {{0, 0.0f}, {1, 2.0f}}},
      {{{k1, k2, 2, 3.0f}, {k1, k3, 3, 4.0f}}, {{2, 3.0f}, {3, 4.0f}}},
      {{{k3, k1, 0, 0.0f}, {k2, k1, 1, 5.0f}}, {{1, 5.0f}, {0, 0.0f}}},
  };
  ContactTracker t;
  for (std::size_t s = 0; s < std::size(steps); ++s) {
    SCOPED_TRACE(s);
    t.BeginStep();
    for (const Arrival& a : steps[s].arrivals) {
      if (a.points == 0) t.AddPair(a.a, a.b, false);
      for (int i = 0; i < a.points; ++i) t.AddPoint(a.a, a.b, false, glm::vec3(0, a.y, 0), glm::vec3(0, 1, 0), 0.0f);
    }
    t.Finish();
    ASSERT_EQ(t.pairs().size(), steps[s].expected.size());
    for (std::size_t p = 0; p < t.pairs().size(); ++p) {
      const TrackedPair& pair = t.pairs()[p];
      EXPECT_EQ(pair.pointCount, steps[s].expected[p].first) << "pair " << p;
      if (pair.pointCount > 0) {
        EXPECT_EQ(pair.points[0].point.y, steps[s].expected[p].second) << "pair " << p;
      }
    }
    ASSERT_EQ(t.events().size(), 2u);
    for (const ContactEvent& e : t.events()) EXPECT_EQ(e.phase, s == 0 ? ContactPhase::Enter : ContactPhase::Stay);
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
