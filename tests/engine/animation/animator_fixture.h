#pragma once
// Shared set-up for the animator tests: the test controller from data/animation, an object
// whose components record every animation event they receive, and a harness with 0.1 s frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"

namespace engine::animation_test {

inline std::shared_ptr<const AnimatorController> TestController() {
  static const auto controller = AnimatorController::Load(SHURIKEN_DATA_DIR "/animation/test_controller.json");
  return controller;
}

/// "Step(1)", "Release(shoot)", "Follow(0.5)", "Fell()".
inline std::string Describe(const std::string& name, const MessageArg& arg) {
  if (const int* i = std::get_if<int>(&arg)) return fmt::format("{}({})", name, *i);
  if (const float* f = std::get_if<float>(&arg)) return fmt::format("{}({})", name, *f);
  if (const std::string* s = std::get_if<std::string>(&arg)) return fmt::format("{}({})", name, *s);
  return name + "()";
}

/// Exposes every operation the test controller's clips call and records each call, in order,
/// into `calls` (shared between recorders when several objects must be compared).
struct EventRecorder : Component {
  explicit EventRecorder(std::vector<std::string>* sharedCalls = nullptr, bool withObjectName = false)
      : calls(sharedCalls ? *sharedCalls : ownCalls), prefixName(withObjectName) {}
  void Awake() override {
    for (const char* op : {"Step", "Release", "Follow", "Fell", "Breathe"}) {
      Expose(op, [this, op](const MessageArg& arg) {
        calls.push_back((prefixName ? name() + ":" : std::string()) + Describe(op, arg));
      });
    }
  }
  std::vector<std::string> ownCalls;
  std::vector<std::string>& calls;
  bool prefixName;
};

struct AnimatorTest : ::testing::Test {
  engine::testing::Harness h{1, 0.1f};
  World& world = h.world();
  engine::testing::LogCapture logs{world.log()};
  GameObject& hero = world.CreateObject("Hero");
  EventRecorder& recorder = hero.AddComponent<EventRecorder>();
  Animator& animator = hero.AddComponent<Animator>(TestController());

  std::vector<std::string>& calls() { return recorder.calls; }
  /// Advances the animator directly `count` times by `seconds`.
  void Advance(float seconds, int count = 1) {
    for (int i = 0; i < count; ++i) animator.Advance(seconds);
  }
};

using Calls = std::vector<std::string>;

/// Names each row of a parameterised test after its `name` member.
struct CaseName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

}  // namespace engine::animation_test
