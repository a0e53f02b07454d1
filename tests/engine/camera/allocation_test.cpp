// Camera frames must not allocate: cameras following moving targets, a brain blending, switches
// and shakes, counted over many frames after a warm-up.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "camera_fixture.h"
#include "engine/camera/impulse_source.h"
#include "engine/testing/alloc_counter.h"

namespace engine::camera::test {
namespace {

struct Allocations : CameraTest {};

TEST_F(Allocations, SteadyCameraFramesDoNotAllocate) {
  std::array<GameObject*, 6> targets{};
  std::array<VirtualCamera*, 6> cameras{};
  for (std::size_t i = 0; i < cameras.size(); ++i) {
    targets[i] = &world.CreateObject("Target");
    // Priorities run from 0 to 5, so the last camera is live after the warm-up. The name PlayerCam
    // goes to the first camera alone, so leaving it uses the named blend entry and other switches
    // use the default.
    cameras[i] = &Camera(i == 0 ? "PlayerCam" : "AnotherCam", static_cast<int>(i));
    cameras[i]->follow = *targets[i];
    cameras[i]->followOffset = {0, 8, -10};
    cameras[i]->followDamping = 0.5f;
    cameras[i]->lookAt = *targets[i];
    cameras[i]->lookAtDamping = 0.2f;
  }
  ImpulseSource& source = world.CreateObject("Shaker").AddComponent<ImpulseSource>();
  listener.rotationGain = 2.0f;
  brain.blends.entries = {{"PlayerCam", "*", {BlendStyle::Linear, 0.5f}}};
  DefaultBlend(BlendStyle::EaseInOut, 1.0f);
  h.SetFrameDelta(1.0f / 60.0f);
  h.StepFrames(2);  // warm up

  int switches = 0;
  const auto frames = [&](int count) {
    for (int frame = 0; frame < count; ++frame) {
      for (std::size_t i = 0; i < targets.size(); ++i) {
        // Each target slides from x = 0 to 9.75 and jumps back every 40 frames, which keeps the
        // damping busy.
        targets[i]->transform().SetPosition({static_cast<float>(frame % 40) * 0.25f, 0, static_cast<float>(i)});
      }
      // 25 frames at 1/60 s are about 0.42 s, shorter than both the 0.5 s and the 1 s blend, so a
      // new switch interrupts the blend before it.
      if (frame % 25 == 0) {
        VirtualCamera& wanted = *cameras[static_cast<std::size_t>(frame / 25) % cameras.size()];
        wanted.priority = brain.activeVirtualCamera()->priority + 1;
        ++switches;
      }
      if (frame % 10 == 0) source.Shake(1.5f);
      h.StepFrames(1);
    }
  };
  engine::testing::AllocationCounter allocations;
  frames(600);
  // Stopped before the checks, which may allocate themselves.
  allocations.Stop();
  EXPECT_EQ(allocations.count(), 0) << "first allocation of " << allocations.firstSize() << " bytes";
  // 600 frames give 24 switches and 60 shakes. The lower bounds prove that the counted frames did
  // the work being measured.
  EXPECT_GT(switches, 20);
  EXPECT_GT(world.Get<CameraSystem>().impulses().emittedCount(), 50u);
}

}  // namespace
}  // namespace engine::camera::test
