#pragma once
/// `engine::testing::Harness`: a World driven by a manual clock for unit and scenario tests.

#include <cstdint>
#include <string>

#include "engine/core/world.h"

namespace engine::testing {

class Harness {
 public:
  /// A quiet World (logs captured, not printed) with frames of `frameDelta` unscaled seconds.
  explicit Harness(std::uint64_t seed = 1, float frameDelta = 1.0f / 60.0f);

  World& world() { return _world; }
  float frameDelta() const { return _frameDelta; }
  void SetFrameDelta(float seconds) { _frameDelta = seconds; }

  /// Runs `count` frames of the harness delta.
  void StepFrames(int count = 1);
  /// Runs frames until at least `seconds` of unscaled time have passed; returns frames run.
  int StepSeconds(float seconds);
  /// Runs frames until `predicate` holds or `maxFrames` pass; returns whether it held.
  template <class P>
  bool StepUntil(P predicate, int maxFrames = 10000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (predicate()) return true;
      StepFrames(1);
    }
    return predicate();
  }

 private:
  World _world;
  float _frameDelta;
};

}  // namespace engine::testing
