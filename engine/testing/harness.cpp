/*
 * Advances a World by fixed frame deltas, counted in frames or seconds.
 */
#include "engine/testing/harness.h"

namespace engine::testing {

Harness::Harness(std::uint64_t seed, float frameDelta)
    : _world(WorldOptions{seed, "test", LogLevel::Debug, false}), _frameDelta(frameDelta) {}

void Harness::StepFrames(int count) {
  for (int i = 0; i < count; ++i) _world.Frame(_frameDelta);
}

int Harness::StepSeconds(float seconds) {
  // The microsecond taken off keeps a sum rounded just below the target from costing another
  // frame.
  const double end = _world.time().unscaledTime() + seconds - 1e-6;
  int frames = 0;
  while (_world.time().unscaledTime() < end) {
    _world.Frame(_frameDelta);
    ++frames;
  }
  return frames;
}

}  // namespace engine::testing
