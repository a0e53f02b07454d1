// Session posts from the game to the local game-service server over loopback, as the game
// sends them: one SendPost, then frames until its completion is handed over. Counters:
//   post_ms_mean, post_ms_p99  time from SendPost to the completion, per post
//   frame_overhead_us          mean frame time while posting minus mean idle frame time of the
//                              same World (what request handling adds to a frame; target < 50)
// 1,000 posts per run (50 in smoke runs).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

#include "engine/testing/bench_smoke.h"
#include "engine/testing/harness.h"
#include "engine/testing/temp_dir.h"
#include "game/services/analytics_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/request_manager.h"
#include "game/services/service_root.h"
#include "game/services/service_settings.h"
#include "game_service.h"

namespace {

using Clock = std::chrono::steady_clock;

/// The development server on its own thread, on a free loopback port.
class ServerThread {
 public:
  explicit ServerThread(const std::filesystem::path& dir) : _server(dir), _port(_server.Bind(0)) {
    _thread = std::thread([this] { _server.Listen(); });
  }
  ~ServerThread() {
    _server.Stop();
    _thread.join();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(_port) + "/v"; }
  bool ok() const { return _port > 0; }

 private:
  game_service::Server _server;
  int _port;
  std::thread _thread;
};

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BM_SessionPosts(benchmark::State& state) {
  const int posts = engine::testing::BenchSmokeRun() ? 50 : 1000;
  for (auto _ : state) {
    engine::testing::TempDir serverData;
    engine::testing::TempDir saveDir;
    auto server = std::make_unique<ServerThread>(serverData.path());
    if (!server->ok()) {
      state.SkipWithError("the server cannot bind a port");
      return;
    }
    auto harness = std::make_unique<engine::testing::Harness>();
    engine::World& world = harness->world();
    Korvath::ServiceKit::PrepareServicePlatform(world, saveDir.path());
    world.Get<Korvath::ServiceKit::ServiceSettings>().urlProd = server->base();
    Korvath::ServiceKit::KXConfig config;
    config.gameKxId = "shuriken-cup";
    Korvath::ServiceKit::KXManager& root = Korvath::ServiceKit::BuildServiceRoot(world, config);
    harness->StepFrames(12);  // first frames and the load figures
    root.OnGameStarted(1);
    root.OnGameFinished(true, 0);
    Korvath::ServiceKit::AnalyticsManager& analytics = *root.analyticsManager();
    Korvath::ServiceKit::RequestManager& requests = *root.requestManager();
    const std::string body = analytics.GetAppJson();
    const std::string url = requests.GetUrlEmpty("analytics/session");

    // Idle frames of the same World.
    const int idleFrames = 2000;
    const auto idleStart = Clock::now();
    harness->StepFrames(idleFrames);
    const double idleFrameUs = Micros(Clock::now() - idleStart) / idleFrames;

    std::vector<double> postMs;
    postMs.reserve(static_cast<std::size_t>(posts));
    long long busyFrames = 0;
    Clock::duration busyTime{};
    int failures = 0;
    for (int i = 0; i < posts; ++i) {
      bool done = false;
      const auto start = Clock::now();
      requests.SendPost(url, body, [&](const std::optional<std::string>& reply) {
        done = true;
        if (!reply) ++failures;
      });
      while (!done) {
        const auto frameStart = Clock::now();
        world.Frame(1.0f / 60.0f);
        busyTime += Clock::now() - frameStart;
        ++busyFrames;
      }
      postMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    if (failures > 0) state.SkipWithError("some posts failed");
    std::sort(postMs.begin(), postMs.end());
    const double mean = std::accumulate(postMs.begin(), postMs.end(), 0.0) / static_cast<double>(postMs.size());
    const double p99 =
        postMs[std::min(postMs.size() - 1, static_cast<std::size_t>(0.99 * static_cast<double>(postMs.size())))];
    const double busyFrameUs = Micros(busyTime) / static_cast<double>(busyFrames);
    state.counters["post_ms_mean"] = mean;
    state.counters["post_ms_p99"] = p99;
    state.counters["frame_overhead_us"] = busyFrameUs - idleFrameUs;
    state.counters["frames_per_post"] = static_cast<double>(busyFrames) / posts;
    harness.reset();
    server.reset();
  }
}
BENCHMARK(BM_SessionPosts)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
