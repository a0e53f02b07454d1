// Camera brain cost per frame: six virtual cameras following and aiming at moving targets with
// damping, one brain in the middle of a blend, an impulse listener. Counter camera_brain_ns is
// one whole camera update (cameras, blend, output) in nanoseconds.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_system.h"
#include "engine/camera/impulse_listener.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace {

using namespace engine::camera;

constexpr int kCameras = 6;
constexpr float kFrame = 1.0f / 60.0f;

void BM_CameraBrainDuringBlend(benchmark::State& state) {
  engine::World world({.seed = 1, .name = "bench", .logLevel = engine::LogLevel::Warn, .logToStderr = false});
  std::array<engine::GameObject*, kCameras> targets{};
  std::array<VirtualCamera*, kCameras> cameras{};
  for (int i = 0; i < kCameras; ++i) {
    targets[i] = &world.CreateObject("Target" + std::to_string(i));
    auto& camera = world.CreateObject("Cam" + std::to_string(i)).AddComponent<VirtualCamera>();
    camera.priority = i;
    camera.follow = *targets[i];
    camera.followOffset = {0.0f, 8.0f, -10.0f};
    camera.followDamping = 0.5f;
    camera.lookAt = *targets[i];
    camera.lookAtOffset = {0.0f, 1.0f, 0.0f};
    camera.lookAtDamping = 0.2f;
    cameras[i] = &camera;
  }
  engine::GameObject& view = world.CreateObject("MainCamera");
  view.AddComponent<engine::render::Camera>();
  view.AddComponent<ImpulseListener>();
  CameraBrain& brain = view.AddComponent<CameraBrain>();
  brain.blends.defaultBlend = {BlendStyle::EaseInOut, 1e9f};  // never ends within the run
  CameraSystem& system = world.Get<CameraSystem>();
  system.Update(kFrame);
  cameras[0]->priority = kCameras;  // switch: the brain blends from camera 5 to camera 0
  system.Update(kFrame);

  float t = 0.0f;
  for (auto _ : state) {
    t += kFrame;
    for (int i = 0; i < kCameras; ++i) {
      targets[i]->transform().SetPosition({std::sin(t + static_cast<float>(i)) * 10.0f, 0.0f, std::cos(t) * 5.0f});
    }
    system.Update(kFrame);
    benchmark::DoNotOptimize(brain.output());
  }
  if (!brain.isBlending() || brain.liveCamera() != cameras[0]) state.SkipWithError("the brain was not blending");
  state.counters["camera_brain_ns"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-9,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CameraBrainDuringBlend);

}  // namespace
