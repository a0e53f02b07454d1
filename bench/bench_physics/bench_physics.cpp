// The engine's fixed step on the physics benchmark scene (ground, ball with CCD, eight
// characters with rotation and height locked and trigger zones, two kinematic keepers, two goal triggers),
// stepped at 0.02 s.
//
// The planned scene (plane pitch, the project's layer plan) runs against raw Bullet on the same
// bodies, and the legacy scene (box pitch, no plan) runs beside them, all three in chunks taken
// in turn. Counters, mean microseconds per step: world_us_per_step (planned scene),
// raw_us_per_step, world_over_raw, old_world_us_per_step (legacy scene), new_speedup
// (old / new). Targets: world_over_raw <= 1.2 and new_speedup >= 1.8; a full run fails (exit 1)
// when world_over_raw > 1.3.
//
// Before timing, the planned scene and the raw scene must keep the same pose hash for their
// first steps (otherwise the two would not be doing the same work): a mismatch fails the run.
// SHURIKEN_BENCH_SMOKE=1 runs a short version that only reports.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/world.h"
#include "engine/testing/bench_smoke.h"
#include "engine/testing/physics/match_scene.h"
#include "engine/testing/physics/raw_scene.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEquivalentSteps = 500;
constexpr int kChunk = 500;  // the scenes take turns in chunks so that all see the same machine state
constexpr double kFailingRatio = 1.3;

bool failed = false;

engine::WorldOptions BenchWorld() { return engine::WorldOptions{1, "bench", engine::LogLevel::Warn, true}; }

/// The first step after which the planned World scene and the raw scene differ, or -1.
int FirstDivergentStep() {
  bench::RawScene raw;
  engine::World world(BenchWorld());
  bench::MatchScene scene(world, bench::SceneStyle::Planned);
  world.Frame(0.0f);
  if (scene.PoseHash() != raw.PoseHash()) return 0;
  for (int step = 1; step <= kEquivalentSteps; ++step) {
    world.Frame(0.02f);
    raw.Step();
    if (scene.PoseHash() != raw.PoseHash()) return step;
  }
  return -1;
}

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

void Fail(benchmark::State& state, const std::string& why) {
  failed = true;
  state.SkipWithError(why.c_str());
}

void BM_PhysicsStep(benchmark::State& state) {
  const bool smoke = engine::testing::BenchSmokeRun();
  const int steps = smoke ? 600 : 30000;
  for (auto _ : state) {
    if (const int step = FirstDivergentStep(); step >= 0) {
      Fail(state, "the planned scene and raw Bullet differ after step " + std::to_string(step));
      return;
    }
    bench::RawScene raw;
    engine::World world(BenchWorld());
    bench::MatchScene scene(world, bench::SceneStyle::Planned);
    engine::World oldWorld(BenchWorld());
    bench::MatchScene oldScene(oldWorld, bench::SceneStyle::Legacy);
    world.Frame(0.0f);  // runs the Starts: every component is live from the first timed step
    oldWorld.Frame(0.0f);

    double rawSeconds = 0.0;
    double worldSeconds = 0.0;
    double oldSeconds = 0.0;
    for (int done = 0; done < steps; done += kChunk) {
      const int n = std::min(kChunk, steps - done);
      const auto t0 = Clock::now();
      for (int i = 0; i < n; ++i) raw.Step();
      const auto t1 = Clock::now();
      for (int i = 0; i < n; ++i) world.Frame(0.02f);
      const auto t2 = Clock::now();
      for (int i = 0; i < n; ++i) oldWorld.Frame(0.02f);
      const auto t3 = Clock::now();
      rawSeconds += Seconds(t0, t1);
      worldSeconds += Seconds(t1, t2);
      oldSeconds += Seconds(t2, t3);
    }
    for (const engine::World* w : {&world, &oldWorld}) {
      if (w->time().fixedStepCount() != static_cast<std::uint64_t>(steps)) {
        Fail(state, "World::Frame(0.02) did not take exactly one fixed step");
        return;
      }
      if (w->errors().count() != 0) {
        Fail(state, "callbacks failed during the run");
        return;
      }
    }
    const double rawMean = rawSeconds * 1e6 / steps;
    const double worldMean = worldSeconds * 1e6 / steps;
    const double oldMean = oldSeconds * 1e6 / steps;
    state.counters["raw_us_per_step"] = rawMean;
    state.counters["world_us_per_step"] = worldMean;
    state.counters["world_over_raw"] = worldMean / rawMean;
    state.counters["old_world_us_per_step"] = oldMean;
    state.counters["new_speedup"] = oldMean / worldMean;
    const bench::ContactTotals& w = scene.totals();
    const bench::RawTotals& r = raw.totals();
    state.counters["world_trigger_events"] = static_cast<double>(w.triggerEnter + w.triggerStay + w.triggerExit);
    state.counters["world_collision_events"] = static_cast<double>(w.collisionEnter + w.collisionExit);
    state.counters["raw_trigger_events"] = static_cast<double>(r.triggerEnter + r.triggerStay + r.triggerExit);
    state.counters["world_goals"] = static_cast<double>(w.goals);
    state.counters["raw_goals"] = static_cast<double>(r.goals);
    state.counters["steps"] = steps;
    if (!smoke && worldMean / rawMean > kFailingRatio) {
      // Reported after the counters (an error would hide them).
      failed = true;
      std::fprintf(stderr, "bench_physics: world_over_raw %.3f is above %.1f\n", worldMean / rawMean, kFailingRatio);
    }
  }
}
BENCHMARK(BM_PhysicsStep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return failed ? 1 : 0;
}
