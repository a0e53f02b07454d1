/*
 * Checks fetching a component into a raw pointer or an engine::Ref, starting from another
 * component on the car. Each table row builds its own Garage, places a Wheel, may preset the
 * output, and then compares the result and the captured warnings. The remaining tests cover
 * destroyed objects, which read as absent once the frame has ended.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ref.h"
#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"
#include "game/common/kvo_helper.h"

namespace Korvath::test {
namespace {

struct Driver : engine::Component {};
// The type name is part of an expected log message below, so renaming this struct means changing
// that text too.
struct Wheel : engine::Component {};

/// A car with a Driver (the main component) and, depending on the case, a Wheel on the car
/// itself, on a child, or on an inactive child; plus a spare Wheel elsewhere to preset with.
struct Garage {
  engine::testing::Harness h;
  engine::GameObject& car = h.world().CreateObject("Car");
  engine::GameObject& axle = h.world().CreateObject("Axle", &car);
  engine::GameObject& shelf = h.world().CreateObject("Shelf");
  Driver& driver = car.AddComponent<Driver>();
  // The spare hangs on an object outside the car's hierarchy, so no search from the driver can
  // find it. A result equal to spare therefore means the preset was kept.
  Wheel& spare = shelf.AddComponent<Wheel>();
  engine::testing::LogCapture logs{h.world().log()};
};

enum class WheelAt { Nowhere, Car, Child, InactiveChild };

TEST(KvoGetComponent, LooksUpOnTheSameObjectOnly) {
  struct Case {
    const char* name;
    WheelAt wheelAt;
    bool preset;
    bool replace;
    bool expectOwn;    // ends with the car's own wheel
    bool expectSpare;  // keeps the preset spare
    bool expectLog;
  };
  // A kept preset logs nothing even when the car has no wheel, because no lookup runs. With
  // replace set the lookup does run, so a miss both empties the output and logs.
  const Case cases[] = {
      {"found", WheelAt::Car, false, false, true, false, false},
      {"preset kept, no lookup", WheelAt::Car, true, false, false, true, false},
      {"preset kept even when none exists", WheelAt::Nowhere, true, false, false, true, false},
      {"preset replaced", WheelAt::Car, true, true, true, false, false},
      {"children are not searched", WheelAt::Child, false, false, false, false, true},
      {"missing", WheelAt::Nowhere, false, false, false, false, true},
      {"replace with nothing empties it", WheelAt::Nowhere, true, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Garage g;
    Wheel* own = nullptr;
    if (c.wheelAt == WheelAt::Car) own = &g.car.AddComponent<Wheel>();
    if (c.wheelAt == WheelAt::Child) g.axle.AddComponent<Wheel>();

    Wheel* wheel = c.preset ? &g.spare : nullptr;
    KvoHelper::KvoGetComponent(g.driver, wheel, c.replace);
    // The Ref starts from the same state as the raw pointer did, so both overloads must end with
    // the same wheel.
    engine::Ref<Wheel> ref = c.preset ? engine::Ref<Wheel>(g.spare) : engine::Ref<Wheel>();
    KvoHelper::KvoGetComponent(g.driver, ref, c.replace);

    for (Wheel* result : {wheel, ref.Get()}) {
      // Own wins over spare, and with neither flag set the output must be null. In the "missing"
      // row, for example, both flags are false and both results are compared with null.
      const Wheel* expected = c.expectOwn ? own : (c.expectSpare ? &g.spare : nullptr);
      EXPECT_EQ(result, expected);
    }
    if (c.expectLog) {
      // The count is asserted first so that indexing the lines below is valid.
      ASSERT_EQ(g.logs.lines().size(), 2u);  // once per reference kind
      EXPECT_EQ(g.logs.lines()[0].text, "Get component failed in Car");
      EXPECT_EQ(g.logs.lines()[0].level, engine::LogLevel::Warn);
    } else {
      EXPECT_TRUE(g.logs.lines().empty());
    }
  }
}

TEST(KvoGetComponent, InChildrenSearchesActiveDescendants) {
  struct Case {
    const char* name;
    WheelAt wheelAt;
    bool expectFound;
  };
  const Case cases[] = {{"on the object", WheelAt::Car, true},
                        {"on a child", WheelAt::Child, true},
                        {"inactive child", WheelAt::InactiveChild, false},
                        {"missing", WheelAt::Nowhere, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Garage g;
    Wheel* placed = nullptr;
    if (c.wheelAt == WheelAt::Car) placed = &g.car.AddComponent<Wheel>();
    if (c.wheelAt == WheelAt::Child || c.wheelAt == WheelAt::InactiveChild) placed = &g.axle.AddComponent<Wheel>();
    // The wheel exists and placed points to it, yet null is expected. This shows that the search
    // skips inactive children, as opposed to having nothing to find.
    if (c.wheelAt == WheelAt::InactiveChild) g.axle.SetActive(false);

    Wheel* wheel = nullptr;
    KvoHelper::KvoGetComponentInChildren(g.driver, wheel);
    EXPECT_EQ(wheel, c.expectFound ? placed : nullptr);
    if (c.expectFound) {
      EXPECT_TRUE(g.logs.lines().empty());
    } else {
      ASSERT_EQ(g.logs.lines().size(), 1u);
      // Unlike the same-object lookup, whose message ends after the object name, this one also
      // names the missing type.
      EXPECT_EQ(g.logs.lines()[0].text, "Get component failed in Car, missing Type : Wheel");
    }
  }
}

TEST(KvoGetComponent, DestroyedPresetCountsAsUnset) {
  Garage g;
  Wheel& own = g.car.AddComponent<Wheel>();
  engine::Ref<Wheel> ref(g.spare);
  g.h.world().Destroy(g.shelf);
  // The shelf and its spare go away at the end of the frame. Without this step the Ref would still
  // be set, and the assertion below would stop the test.
  g.h.StepFrames(1);
  ASSERT_FALSE(ref);
  KvoHelper::KvoGetComponent(g.driver, ref);
  EXPECT_EQ(ref.Get(), &own);
}

TEST(KvoHelperOrNull, DestroyedObjectReadsAsAbsent) {
  engine::testing::Harness h;
  engine::GameObject& box = h.world().CreateObject("Box");
  const engine::Ref<engine::GameObject> ref(box);
  EXPECT_EQ(KvoHelper::OrNull(ref), &box);
  EXPECT_EQ(KvoHelper::OrNull(engine::Ref<engine::GameObject>()), nullptr);
  h.world().Destroy(box);
  EXPECT_EQ(KvoHelper::OrNull(ref), &box);  // destruction waits for the end of the frame
  h.StepFrames(1);
  EXPECT_EQ(KvoHelper::OrNull(ref), nullptr);
}

}  // namespace
}  // namespace Korvath::test
