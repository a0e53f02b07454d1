// UI hit testing: one hit test of a screen point against a 60-widget in-match HUD (two
// canvases, groups, overlapping buttons), cycling through points on every button, the joystick
// and empty or covered spots. Counter ui_hit_test_ns is one hit test in nanoseconds.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/testing/ui/hud_scene.h"
#include "engine/ui/event_system.h"

namespace {

void BM_UiHitTest(benchmark::State& state) {
  engine::World world({.seed = 1, .name = "bench", .logLevel = engine::LogLevel::Warn, .logToStderr = false});
  bench::HudScene hud;
  bench::BuildHud(world, hud);
  if (hud.widgets != 60) {
    state.SkipWithError("the HUD must hold 60 widgets");
    return;
  }
  const engine::ui::EventSystem& events = world.Get<engine::ui::EventSystem>();
  std::size_t probe = 0;
  int hits = 0;
  for (auto _ : state) {
    const engine::ui::PointerTarget* target = events.HitTest(hud.probes[probe]);
    benchmark::DoNotOptimize(target);
    hits += target != nullptr;
    if (++probe == hud.probes.size()) probe = 0;
  }
  if (hits == 0) state.SkipWithError("no probe hit a widget");
  state.counters["ui_hit_test_ns"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-9,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UiHitTest);

}  // namespace
