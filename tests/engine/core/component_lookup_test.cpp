// GetComponent after the components of an object change: the first live match in add order,
// however often the same types were asked for before.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/testing/harness.h"

namespace engine::test {
namespace {

struct Shape : Component {};
struct Round : Shape {};
struct Square : Shape {};
struct Marker : Component {};
struct Other : Component {};

TEST(ComponentLookup, AnswersFollowAddsAndDestroys) {
  testing::Harness h;
  GameObject& o = h.world().CreateObject("Thing");
  // Asked before they exist: nothing, remembered as nothing until something is added.
  EXPECT_EQ(o.GetComponent<Shape>(), nullptr);
  EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
  Round& round = o.AddComponent<Round>();
  EXPECT_EQ(o.GetComponent<Shape>(), &round);  // a derived type answers for its base
  EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
  Square& square = o.AddComponent<Square>();
  Marker& marker = o.AddComponent<Marker>();
  EXPECT_EQ(o.GetComponent<Shape>(), &round);  // the first in add order, not the latest
  EXPECT_EQ(o.GetComponent<Square>(), &square);
  EXPECT_EQ(o.GetComponent<Marker>(), &marker);
  // More types in turn than answers are remembered: each still answers right.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(o.GetComponent<Round>(), &round);
    EXPECT_EQ(o.GetComponent<Square>(), &square);
    EXPECT_EQ(o.GetComponent<Marker>(), &marker);
    EXPECT_EQ(o.GetComponent<Other>(), nullptr);
    EXPECT_EQ(o.GetComponent<const Shape>(), &round);
  }
  // A destroyed component stops answering once it is destroyed (end of the frame).
  h.world().Destroy(round);
  EXPECT_EQ(o.GetComponent<Shape>(), &round);  // still there until the frame ends
  h.StepFrames(1);
  EXPECT_EQ(o.GetComponent<Shape>(), &square);
  EXPECT_EQ(o.GetComponent<Round>(), nullptr);
  h.world().Destroy(square);
  h.StepFrames(1);
  EXPECT_EQ(o.GetComponent<Shape>(), nullptr);
  EXPECT_EQ(o.GetComponent<Marker>(), &marker);
}

// Destroyed components answer no more from the moment their OnDestroy runs, even while their
// object is being torn down around them.
TEST(ComponentLookup, OnDestroySeesItsOwnComponentGone) {
  struct Probe : Component {
    Shape** out = nullptr;
    void OnDestroy() override { *out = gameObject().GetComponent<Shape>(); }
  };
  testing::Harness h;
  GameObject& o = h.world().CreateObject("Thing");
  Round& round = o.AddComponent<Round>();
  Shape* seen = reinterpret_cast<Shape*>(1);
  Probe& probe = o.AddComponent<Probe>();
  probe.out = &seen;
  EXPECT_EQ(o.GetComponent<Shape>(), &round);  // remembered
  h.world().Destroy(o);
  h.StepFrames(1);
  EXPECT_EQ(seen, nullptr);  // the shape was destroyed before the probe
}

}  // namespace
}  // namespace engine::test
