// Save store costs the game pays: one committed set (on the frame that changes a setting) and the
// start-up load of a player's whole store.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"

namespace {

namespace fs = std::filesystem;
using engine::store::KeyValueStore;

/// A fresh save directory for one benchmark run, removed afterwards.
class BenchDir {
 public:
  BenchDir() {
    std::random_device random;
    _path = fs::temp_directory_path() /
            ("shuriken-bench-store-" + std::to_string(getpid()) + "-" + std::to_string(random()));
    fs::create_directories(_path);
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(_path, ec);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  const fs::path& path() const { return _path; }

 private:
  fs::path _path;
};

void BM_SetInt(benchmark::State& state) {
  BenchDir dir;
  engine::Logger log("bench", false);
  auto store = KeyValueStore::Open(dir.path(), log);
  std::int32_t value = 0;
  for (auto _ : state) {
    // A new value every time: a set of the stored value commits nothing.
    if (!store->SetInt("coins", ++value)) state.SkipWithError("SetInt failed");
  }
}
BENCHMARK(BM_SetInt);

void BM_SetString(benchmark::State& state) {
  BenchDir dir;
  engine::Logger log("bench", false);
  auto store = KeyValueStore::Open(dir.path(), log);
  std::string value(static_cast<std::size_t>(state.range(0)), 'a');
  std::size_t i = 0;
  for (auto _ : state) {
    value[i++ % value.size()] ^= 1;
    if (!store->SetString("profile", value)) state.SkipWithError("SetString failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SetString)->Arg(32)->Arg(1024);

void BM_OpenWith1000Keys(benchmark::State& state) {
  BenchDir dir;
  engine::Logger log("bench", false);
  {
    auto store = KeyValueStore::Open(dir.path(), log);
    for (int i = 0; i < 1000; ++i) {
      const std::string key = "key" + std::to_string(i);
      switch (i % 3) {
        case 0:
          store->SetInt(key, i);
          break;
        case 1:
          store->SetFloat(key, static_cast<float>(i) * 0.5f);
          break;
        default:
          store->SetString(key, "value of " + key);
          break;
      }
    }
  }
  for (auto _ : state) {
    auto store = KeyValueStore::Open(dir.path(), log);
    if (store->size() != 1000) state.SkipWithError("store did not load 1000 keys");
    state.PauseTiming();
    store.reset();  // Closing is not part of the start-up cost.
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenWith1000Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
