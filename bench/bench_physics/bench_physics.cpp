// The engine's fixed step against raw Bullet on the same scene (ground, ball with CCD, eight
// rotation-locked characters with trigger zones, two kinematic keepers, two goal triggers),
// stepped side by side at 0.02 s. Counters: mean microseconds per step of each and their ratio
// (target: world_over_raw <= 1.3). SHURIKEN_BENCH_SMOKE=1 runs a short version.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/core/world.h"
#include "engine/testing/physics/match_scene.h"
#include "engine/testing/physics/raw_scene.h"

namespace {

using Clock = std::chrono::steady_clock;

int StepCount() { return std::getenv("SHURIKEN_BENCH_SMOKE") ? 600 : 30000; }

void BM_WorldVersusRawBullet(benchmark::State& state) {
  const int steps = StepCount();
  constexpr int kChunk = 500;  // alternate the two in chunks so that both see the same machine state
  for (auto _ : state) {
    bench::RawScene raw;
    engine::World world(engine::WorldOptions{1, "bench", engine::LogLevel::Warn, true});
    bench::MatchScene scene(world);
    world.Frame(0.0f);  // runs the Starts: every component is live from the first timed step

    double rawSeconds = 0.0;
    double worldSeconds = 0.0;
    for (int done = 0; done < steps; done += kChunk) {
      const int n = std::min(kChunk, steps - done);
      const auto t0 = Clock::now();
      for (int i = 0; i < n; ++i) raw.Step();
      const auto t1 = Clock::now();
      for (int i = 0; i < n; ++i) world.Frame(0.02f);
      const auto t2 = Clock::now();
      rawSeconds += std::chrono::duration<double>(t1 - t0).count();
      worldSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    if (world.time().fixedStepCount() != static_cast<std::uint64_t>(steps)) {
      state.SkipWithError("World::Frame(0.02) did not take exactly one fixed step");
      return;
    }
    if (world.errors().count() != 0) {
      state.SkipWithError("callbacks failed during the run");
      return;
    }
    const double rawMean = rawSeconds * 1e6 / steps;
    const double worldMean = worldSeconds * 1e6 / steps;
    state.counters["raw_us_per_step"] = rawMean;
    state.counters["world_us_per_step"] = worldMean;
    state.counters["world_over_raw"] = worldMean / rawMean;
    const bench::ContactTotals& w = scene.totals();
    const bench::RawTotals& r = raw.totals();
    state.counters["world_trigger_events"] = static_cast<double>(w.triggerEnter + w.triggerStay + w.triggerExit);
    state.counters["world_collision_events"] = static_cast<double>(w.collisionEnter + w.collisionExit);
    state.counters["raw_trigger_events"] = static_cast<double>(r.triggerEnter + r.triggerStay + r.triggerExit);
    state.counters["world_goals"] = static_cast<double>(w.goals);
    state.counters["raw_goals"] = static_cast<double>(r.goals);
    state.counters["steps"] = steps;
  }
}
BENCHMARK(BM_WorldVersusRawBullet)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
