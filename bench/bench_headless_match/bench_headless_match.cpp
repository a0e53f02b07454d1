// Whole matches headless on one core: the first scene with the autopilot playing the human side,
// as `shuriken-cup --headless` runs it (frames of 1/60 s), after one warm-up match. Only the
// frames from the kick-off to the result are measured (the game state Playing); the menus,
// adverts and set-up in between are stepped but not counted.
//
// Counters:
//   realtime_factor   simulated seconds of the measured frames per wall second (target >= 500)
//   physics_share     fraction of that wall time inside the physics system's step, contact
//                     callbacks included (two systems stamp the clock around it, same frames)
//   allocs_per_frame  allocations (Bullet's included) per steady frame: the match Playing before
//                     and after the frame, casting mode closed, outside the casts' frames (target 0)
//                     (the casts' frames: casting mode open before or after the frame, and the
//                     kCastWindow scaled seconds after it closes, in which the spell runs; their
//                     allocations are BM_CastAllocations' allocs_per_cast)
//   casts_per_match   combinations the autopilot entered in full, per measured match
//   frame_us_mean, measured_frames, steady_frames, matches, goals_per_match, errors
// SHURIKEN_BENCH_SMOKE=1 measures one match instead of five. SHURIKEN_ALLOC_STACKS=1 also
// prints the call stacks of the allocations of the steady frames and of the casts' frames in steady
// play to stderr, busiest first.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "engine/core/world.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/alloc_stacks.h"
#include "engine/testing/bench_smoke.h"
#include "engine/testing/physics/bullet_alloc_hook.h"
#include "engine/testing/physics/physics_step_clock.h"
#include "engine/testing/temp_dir.h"
#include "game/headless/headless_world.h"
#include "game/match/game.h"
#include "game/match/match_manager.h"
#include "game/player/player.h"
#include "game/scene/autopilot.h"
#include "game/scene/first_scene.h"
#include "game/scene/match_observer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Bullet's allocations are counted too: the hook goes in before any Bullet object exists.
const bool kBulletCounted = engine::testing::HookBulletAllocator();

/// Scaled seconds after casting mode closes that still belong to the cast: the longest spell
/// chain and effect lifetime (a fire wall's 5 s and shrink, an ice wall's life) end before.
constexpr double kCastWindow = 8.0;

void BM_HeadlessMatch(benchmark::State& state) {
  const int measuredMatches = engine::testing::BenchSmokeRun() ? 1 : 5;
  for (auto _ : state) {
    engine::testing::PhysicsStepClock clock;
    engine::testing::TempDir save;
    Korvath::HeadlessWorldOptions options;
    options.dataDirectory = SHURIKEN_DATA_DIR;
    options.saveDirectory = save.path();
    options.runSeed = 2024;
    options.logLevel = engine::LogLevel::Warn;
    options.autopilot = Korvath::AutopilotSettings::Load(SHURIKEN_DATA_DIR);
    options.prepareWorld = [&clock](engine::World& world) { clock.Install(world); };
    Korvath::HeadlessWorld headless(options);
    headless.PlayMatch();  // warm-up: pools, caches and coroutine frames reach their size

    const Korvath::FirstScene& scene = headless.scene();
    const Korvath::Game& game = scene.game();
    const Korvath::MatchManager& match = *scene.match;
    const Korvath::Player& player = *scene.player;
    const auto steady = [&] {
      return game.state() == Korvath::AGame::States::Playing && match.matchState() == Korvath::MatchState::Playing &&
             !player.castingPower;
    };
    double wall = 0.0;
    double physics = 0.0;
    long frames = 0;
    long steadyFrames = 0;
    long allocations = 0;
    double castWindowEnd = -1.0;
    const int castsBefore = headless.autopilot().taps().casts;
    int goals = 0;
    std::optional<engine::testing::AllocationStacks> stacks;
    if (const char* wanted = std::getenv("SHURIKEN_ALLOC_STACKS"); wanted && *wanted && *wanted != '0') {
      stacks.emplace();
    }
    for (int m = 0; m < measuredMatches; ++m) {
      const std::size_t recorded = headless.observer().records().size();
      while (game.state() != Korvath::AGame::States::Playing) headless.Step();
      while (game.state() == Korvath::AGame::States::Playing) {
        const bool steadyBefore = steady();
        const bool castingBefore = player.castingPower;
        const double physicsBefore = clock.seconds();
        if (stacks && steadyBefore) stacks->Resume();
        engine::testing::AllocationCounter counter;
        const Clock::time_point start = Clock::now();
        headless.Step();
        const Clock::time_point end = Clock::now();
        counter.Stop();
        if (stacks) stacks->Pause();
        wall += std::chrono::duration<double>(end - start).count();
        physics += clock.seconds() - physicsBefore;
        ++frames;
        const double now = headless.world().time().time();
        if (castingBefore || player.castingPower) castWindowEnd = now + kCastWindow;
        const bool castFrame = now <= castWindowEnd;  // BM_CastAllocations counts these
        if (!castFrame && steadyBefore && steady()) {
          ++steadyFrames;
          allocations += counter.count();
        } else if (stacks && steadyBefore && !castFrame) {
          stacks->DiscardSinceResume();  // the frame left steady play (a goal, the end)
        }
      }
      while (game.state() != Korvath::AGame::States::Home) headless.Step();
      if (headless.observer().records().size() > recorded) {
        const Korvath::MatchRecord& r = headless.observer().records().back();
        goals += r.scorePlayer + r.scoreEnemy;
      }
    }
    if (stacks) std::cerr << stacks->Report(80, 14);
    const double simulated = static_cast<double>(frames) * (1.0 / 60.0);
    state.counters["realtime_factor"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["physics_share"] = wall > 0.0 ? physics / wall : 0.0;
    state.counters["allocs_per_frame"] =
        steadyFrames > 0 ? static_cast<double>(allocations) / static_cast<double>(steadyFrames) : 0.0;
    const int casts = headless.autopilot().taps().casts - castsBefore;
    state.counters["casts_per_match"] = static_cast<double>(casts) / measuredMatches;
    state.counters["frame_us_mean"] = frames > 0 ? wall / static_cast<double>(frames) * 1e6 : 0.0;
    state.counters["measured_frames"] = static_cast<double>(frames);
    state.counters["steady_frames"] = static_cast<double>(steadyFrames);
    state.counters["matches"] = measuredMatches;
    state.counters["goals_per_match"] = static_cast<double>(goals) / measuredMatches;
    state.counters["errors"] = static_cast<double>(headless.world().errors().count());
    state.counters["bullet_counted"] = kBulletCounted ? 1.0 : 0.0;
  }
}
BENCHMARK(BM_HeadlessMatch)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
