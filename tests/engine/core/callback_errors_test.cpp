#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"

namespace engine::test {
namespace {

struct Faulty : Component {
  int updates = 0;
  void Update() override {
    ++updates;
    throw ArgumentOutOfRange("side", "value 7");
  }
};

struct Healthy : Component {
  int updates = 0;
  int lates = 0;
  void Update() override { ++updates; }
  void LateUpdate() override { ++lates; }
};

TEST(CallbackErrors, AreLoggedWithObjectAndCallbackCountedAndTheFrameGoesOn) {
  testing::Harness h;
  testing::LogCapture logs(h.world().log());
  Faulty& bad = h.world().CreateObject("Keeper").AddComponent<Faulty>();
  Healthy& good = h.world().CreateObject("Ball").AddComponent<Healthy>();
  h.StepFrames(3);
  EXPECT_EQ(bad.updates, 3);
  EXPECT_EQ(good.updates, 3);
  EXPECT_EQ(good.lates, 3);
  EXPECT_EQ(h.world().errors().count(), 3u);
  EXPECT_TRUE(
      logs.Contains("Update of Keeper (engine::test::(anonymous namespace)::Faulty) failed: argument out of "
                    "range: side: value 7",
                    LogLevel::Error));
}

TEST(CallbackErrors, AwakeFailureStillLeavesTheComponentAlive) {
  testing::Harness h;
  struct BadAwake : Component {
    int updates = 0;
    void Awake() override { throw MissingKey("speed"); }
    void Update() override { ++updates; }
  };
  BadAwake& c = h.world().CreateObject("X").AddComponent<BadAwake>();
  h.StepFrames(2);
  EXPECT_EQ(h.world().errors().count(), 1u);
  EXPECT_EQ(c.updates, 2);
  EXPECT_NE(h.world().errors().recent().back().find("Awake of X"), std::string::npos);
}

}  // namespace
}  // namespace engine::test
