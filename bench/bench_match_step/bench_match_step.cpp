// One frame of a match: the fixture scene (both full teams with their detection zones, keepers,
// ball, cameras) under computer control on both sides, in play, frames of 1/60 s after a
// warm-up. Only frames that start and end in Playing are measured (kick-off waits after goals are
// stepped but not counted).
//
// Counters: frame_us_mean and frame_us_p99 (the whole World::Frame), physics_us_mean (time
// inside the physics system's step per frame, contact callbacks included, measured in the same
// frames by two systems that stamp the clock around it), logic_over_physics ((frame - physics) /
// physics) and allocs_per_frame (every allocation, Bullet's included). Targets: allocs_per_frame 0,
// logic_over_physics <= 0.5, frame_us_mean <= 33. SHURIKEN_BENCH_SMOKE=1 runs a short version.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/world.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/bench_smoke.h"
#include "engine/testing/physics/bullet_alloc_hook.h"
#include "engine/testing/physics/physics_step_clock.h"
#include "tests/game/support/match_fixture.h"
#include "tests/game/support/match_stand_in.h"

namespace {

using Clock = std::chrono::steady_clock;

// Bullet's allocations are counted too: the hook goes in before any Bullet object exists.
const bool kBulletCounted = engine::testing::HookBulletAllocator();

void BM_MatchStep(benchmark::State& state) {
  const bool smoke = engine::testing::BenchSmokeRun();
  const int warmUpFrames = smoke ? 600 : 3600;
  const int measuredFrames = smoke ? 1200 : 30000;
  for (auto _ : state) {
    engine::testing::PhysicsStepClock clock;
    Korvath::MatchFixtureOptions options;
    options.seed = 42;
    options.prepareWorld = [&clock](engine::World& world) { clock.Install(world); };
    Korvath::MatchFixture fixture(options);
    fixture.StartMatch();
    if (!fixture.RunUntilPlaying()) {
      state.SkipWithError("the match never got into play");
      return;
    }
    engine::World& world = fixture.world();
    const float delta = 1.0f / 60.0f;
    for (int i = 0; i < warmUpFrames; ++i) world.Frame(delta);

    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(measuredFrames));
    double physics = 0.0;
    long allocations = 0;
    for (int i = 0; i < measuredFrames; ++i) {
      const bool playing = fixture.match().matchState() == Korvath::MatchState::Playing;
      const double physicsBefore = clock.seconds();
      engine::testing::AllocationCounter counter;
      const Clock::time_point start = Clock::now();
      world.Frame(delta);
      const Clock::time_point end = Clock::now();
      counter.Stop();
      if (!playing || fixture.match().matchState() != Korvath::MatchState::Playing) continue;
      frames.push_back(std::chrono::duration<double>(end - start).count());
      physics += clock.seconds() - physicsBefore;
      allocations += counter.count();
    }
    if (frames.empty()) {
      state.SkipWithError("no frame in play was measured");
      return;
    }
    double total = 0.0;
    for (double f : frames) total += f;
    const double mean = total / static_cast<double>(frames.size());
    std::sort(frames.begin(), frames.end());
    const double p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    const double physicsMean = physics / static_cast<double>(frames.size());
    state.counters["frame_us_mean"] = mean * 1e6;
    state.counters["frame_us_p99"] = p99 * 1e6;
    state.counters["physics_us_mean"] = physicsMean * 1e6;
    state.counters["logic_over_physics"] = physicsMean > 0.0 ? (mean - physicsMean) / physicsMean : 0.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames.size());
    state.counters["measured_frames"] = static_cast<double>(frames.size());
    state.counters["errors"] = static_cast<double>(world.errors().count());
    state.counters["bullet_counted"] = kBulletCounted ? 1.0 : 0.0;
  }
}
BENCHMARK(BM_MatchStep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
