// World pose reads: position + rotation + scale of an object at the top of the hierarchy
// (depth 1) and of one under five ancestors (depth 6), timed side by side in one run.
// Counters: nanoseconds per read of each and their ratio (target: depth 6 <= 2x depth 1),
// plus the cost of a read right after the root moved (what physics does after each step).
// SHURIKEN_BENCH_SMOKE=1 runs a short version.

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/world.h"
#include "engine/testing/bench_smoke.h"

namespace {

using Clock = std::chrono::steady_clock;

struct ChainEnds {
  engine::Transform* root = nullptr;
  engine::Transform* leaf = nullptr;
};

// A chain of `depth` objects, each turned, scaled and offset from its parent.
ChainEnds Chain(engine::World& world, int depth) {
  ChainEnds ends;
  engine::GameObject* parent = nullptr;
  for (int level = 0; level < depth; ++level) {
    engine::GameObject& object = world.CreateObject("Level", parent);
    engine::Transform& t = object.transform();
    t.SetLocalPosition({0.5f * static_cast<float>(level + 1), 0.25f, -0.75f});
    t.SetLocalEulerAngles({5.0f * static_cast<float>(level), 30.0f, 2.0f});
    t.SetLocalScale({1.1f, 0.9f, 1.05f});
    if (!ends.root) ends.root = &t;
    ends.leaf = &t;
    parent = &object;
  }
  return ends;
}

// One pose read: what physics and the renderer fetch of every object.
inline void ReadPose(const engine::Transform& t) {
  glm::vec3 position = t.position();
  glm::quat rotation = t.rotation();
  glm::vec3 scale = t.lossyScale();
  benchmark::DoNotOptimize(position);
  benchmark::DoNotOptimize(rotation);
  benchmark::DoNotOptimize(scale);
}

double ReadSeconds(const engine::Transform& t, int reads) {
  const auto start = Clock::now();
  for (int i = 0; i < reads; ++i) {
    benchmark::ClobberMemory();
    ReadPose(t);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_WorldPoseReads(benchmark::State& state) {
  const int reads = engine::testing::BenchSmokeRun() ? 20000 : 4000000;
  constexpr int kChunk = 10000;  // alternate the two in chunks so that both see the same machine state
  for (auto _ : state) {
    engine::World world(engine::WorldOptions{1, "bench", engine::LogLevel::Warn, true});
    const engine::Transform& shallow = *Chain(world, 1).leaf;
    const ChainEnds deepChain = Chain(world, 6);
    const engine::Transform& deep = *deepChain.leaf;
    engine::Transform& deepRoot = *deepChain.root;

    double shallowSeconds = 0.0;
    double deepSeconds = 0.0;
    double movedSeconds = 0.0;
    for (int done = 0; done < reads; done += kChunk) {
      const int n = std::min(kChunk, reads - done);
      shallowSeconds += ReadSeconds(shallow, n);
      deepSeconds += ReadSeconds(deep, n);
      const auto start = Clock::now();
      for (int i = 0; i < n; ++i) {
        deepRoot.SetLocalPosition({static_cast<float>(i & 7), 0.0f, 1.0f});
        ReadPose(deep);
      }
      movedSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["read_ns_depth1"] = shallowSeconds * 1e9 / reads;
    state.counters["read_ns_depth6"] = deepSeconds * 1e9 / reads;
    state.counters["depth6_over_depth1"] = deepSeconds / shallowSeconds;
    state.counters["move_root_read_ns_depth6"] = movedSeconds * 1e9 / reads;
  }
}
BENCHMARK(BM_WorldPoseReads)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
