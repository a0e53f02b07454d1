// Steady hit tests and pointer frames allocate nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/alloc_counter.h"
#include "engine/testing/harness.h"
#include "engine/testing/ui/hud_scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_tweens.h"

namespace engine::ui::test {
namespace {

TEST(UiAllocations, SteadyHitTestsAndPointerFramesDoNotAllocate) {
  engine::testing::Harness h;
  World& world = h.world();
  bench::HudScene hud;
  bench::BuildHud(world, hud);
  EventSystem& events = world.Get<EventSystem>();
  std::vector<DrawItem> drawList;
  drawList.reserve(128);

  // Two fingers: one steering the joystick in a circle, one tapping every button in turn; a
  // mouse hovering; the draw list collected each frame.
  auto frame = [&](int i) {
    const float t = static_cast<float>(i) * 0.1f;
    const glm::vec2 stick = hud.joystick->ScreenPointFor({std::cos(t), std::sin(t)});
    if (i % 20 == 0) events.PointerDown(1, hud.joystick->ScreenPointFor({0, 0}));
    events.PointerMove(1, stick);
    if (i % 20 == 19) events.PointerUp(1, stick);
    const glm::vec2 button = hud.probes[static_cast<std::size_t>(i) % hud.buttons.size()];
    events.PointerDown(2, button);
    events.PointerUp(2, button);
    events.PointerMove(3, hud.probes[static_cast<std::size_t>(i * 7) % hud.probes.size()]);
    h.StepFrames(1);
    drawList.clear();
    events.CollectDrawList(drawList);
    for (const glm::vec2& probe : hud.probes) events.HitTest(probe);
  };
  for (int i = 0; i < 40; ++i) frame(i);  // warm-up: queues, pointer table, caches
  const int clicksBefore = hud.clicks;

  engine::testing::AllocationCounter counter;
  for (int i = 40; i < 240; ++i) frame(i);
  counter.Stop();
  EXPECT_EQ(counter.count(), 0) << "first allocation: " << counter.firstSize() << " bytes";
  EXPECT_EQ(hud.clicks - clicksBefore, 200) << "every tap clicked: the frames did the work";
  EXPECT_EQ(drawList.size(), 60u);
}

// A power button's fill and a screen's fade are tweened on every charge change and every pop-in:
// once the tween manager has room, starting and running them allocates nothing.
TEST(UiAllocations, FillAndFadeTweensDoNotAllocateOnceWarm) {
  engine::testing::Harness h;
  World& world = h.world();
  Canvas& canvas = CreateCanvas(world, "Canvas");
  Image& fill = CreateElement(canvas.gameObject(), "Fill").gameObject().AddComponent<Image>();
  CanvasGroup& group = CreateElement(canvas.gameObject(), "Group").gameObject().AddComponent<CanvasGroup>();
  auto tweens = [&](int i) {
    const float to = static_cast<float>(i % 4) / 4.0f;
    DoFillAmount(fill, to, 0.5f);
    DoFade(group, 1.0f - to, 0.5f);
    h.StepFrames(10);
  };
  for (int i = 0; i < 8; ++i) tweens(i);  // warm-up

  engine::testing::AllocationCounter counter;
  for (int i = 8; i < 48; ++i) tweens(i);
  counter.Stop();
  EXPECT_EQ(counter.count(), 0) << "first allocation: " << counter.firstSize() << " bytes";
  h.StepFrames(60);
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0.75f) << "the last tweens ran to their end";
  EXPECT_FLOAT_EQ(group.alpha(), 0.25f);
}

}  // namespace
}  // namespace engine::ui::test
