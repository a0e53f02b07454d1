// Per-frame cost of components: a World with 600 components that override no per-frame
// callback against an empty World, and 600 that override Update against the same empty
// World, framed side by side (one fixed step per frame). Counters: nanoseconds per component
// per frame (target: idle_ns_per_component <= 2). SHURIKEN_BENCH_SMOKE=1 runs a short version.

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/world.h"
#include "engine/testing/bench_smoke.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kComponents = 600;
constexpr float kFrame = 0.02f;  // one fixed step per frame

// Overrides nothing that runs per frame: a designer-data holder, a marker, a listener.
struct Idle : engine::Component {
  int value = 0;
  void Awake() override { value = 1; }
};

struct Ticking : engine::Component {
  int ticks = 0;
  void Update() override { ++ticks; }
};

engine::WorldOptions Quiet() { return engine::WorldOptions{1, "bench", engine::LogLevel::Warn, true}; }

template <class T>
void Populate(engine::World& world) {
  for (int i = 0; i < kComponents; ++i) world.CreateObject("Object").AddComponent<T>();
  world.Frame(kFrame);  // runs the Starts
}

double FrameSeconds(engine::World& world, int frames) {
  const auto start = Clock::now();
  for (int i = 0; i < frames; ++i) world.Frame(kFrame);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_FramePerComponent(benchmark::State& state) {
  const int frames = engine::testing::BenchSmokeRun() ? 2000 : 200000;
  constexpr int kChunk = 1000;  // alternate the worlds in chunks so that all see the same machine state
  for (auto _ : state) {
    engine::World empty(Quiet());
    engine::World idle(Quiet());
    engine::World ticking(Quiet());
    empty.Frame(kFrame);
    Populate<Idle>(idle);
    Populate<Ticking>(ticking);

    double emptySeconds = 0.0;
    double idleSeconds = 0.0;
    double tickingSeconds = 0.0;
    for (int done = 0; done < frames; done += kChunk) {
      const int n = std::min(kChunk, frames - done);
      emptySeconds += FrameSeconds(empty, n);
      idleSeconds += FrameSeconds(idle, n);
      tickingSeconds += FrameSeconds(ticking, n);
    }
    const double perComponentFrame = 1e9 / (static_cast<double>(frames) * kComponents);
    state.counters["idle_ns_per_component"] = std::max(0.0, idleSeconds - emptySeconds) * perComponentFrame;
    state.counters["update_ns_per_component"] = std::max(0.0, tickingSeconds - emptySeconds) * perComponentFrame;
    state.counters["empty_frame_ns"] = emptySeconds * 1e9 / frames;
  }
}
BENCHMARK(BM_FramePerComponent)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
