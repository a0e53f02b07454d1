#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/testing/harness.h"
#include "game/common/kx_rect_extensions.h"
#include "game/common/shortcut.h"
#include "game/common/tool_animation_event.h"

namespace Korvath::test {
namespace {

TEST(ToolAnimationEvent, RaisesOnlySetEntriesInRange) {
  engine::testing::Harness h;
  engine::GameObject& body = h.world().CreateObject("Body");
  body.AddComponent<Shortcut>();  // markers sit beside relays without effect
  ToolAnimationEvent& relay = body.AddComponent<ToolAnimationEvent>();
  std::vector<int> raised(3, 0);
  for (int i = 0; i < 3; ++i) {
    if (i == 1) {
      relay.animationEvents.push_back(nullptr);  // a slot left empty in the scene
      continue;
    }
    auto event = std::make_unique<engine::Event<>>();
    event->Add(&raised, [&raised, i] { ++raised[static_cast<std::size_t>(i)]; });
    relay.animationEvents.push_back(std::move(event));
  }

  struct Case {
    int index;
    std::vector<int> expected;  // counts after this call
  };
  const Case cases[] = {
      {0, {1, 0, 0}},  {2, {1, 0, 1}}, {1, {1, 0, 1}},  // empty slot
      {-1, {1, 0, 1}},                                  // below the range
      {3, {1, 0, 1}},                                   // index equal to the count
      {2, {1, 0, 2}},
  };
  for (const Case& c : cases) {
    relay.AnimationEventUse(c.index);
    EXPECT_EQ(raised, c.expected) << "index " << c.index;
  }
  // Clips reach it by name with an int argument (none counts as 0).
  EXPECT_TRUE(body.SendMessage("AnimationEventUse", 2) == 1);
  EXPECT_EQ(raised, (std::vector<int>{1, 0, 3}));
  body.SendMessage("AnimationEventUse");
  EXPECT_EQ(raised, (std::vector<int>{2, 0, 3}));
}

TEST(KxRectExtensions, InsetsSetTheMatchingCornerOffset) {
  RectOffsets rect{{1, 2}, {3, 4}};
  KxRectExtensions::SetLeft(rect, 10);
  EXPECT_EQ(rect.offsetMin, glm::vec2(10, 2));
  KxRectExtensions::SetBottom(rect, 20);
  EXPECT_EQ(rect.offsetMin, glm::vec2(10, 20));
  KxRectExtensions::SetRight(rect, 30);
  EXPECT_EQ(rect.offsetMax, glm::vec2(-30, 4));
  KxRectExtensions::SetTop(rect, 40);
  EXPECT_EQ(rect.offsetMax, glm::vec2(-30, -40));
  EXPECT_EQ(rect.offsetMin, glm::vec2(10, 20));
}

}  // namespace
}  // namespace Korvath::test
