/*
 * Checks OpenKeyboard against a scripted keyboard that answers after some frames with a chosen
 * status. The request is visible to the script at once, while the action gets its text in a later
 * frame and only if the entry was confirmed. Without a keyboard backend the call has no effect and
 * leaves no routine behind.
 */
#include <gtest/gtest.h>

#include "engine/platform/scripted_keyboard.h"
#include "engine/testing/harness.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {
namespace {

using engine::platform::KeyboardStatus;
using engine::platform::ScriptedAnswer;
using engine::platform::ScriptedKeyboard;

struct Asker : KXBehaviour {};

TEST(OpenKeyboard, OnlyAConfirmedEntryReachesTheAction) {
  struct Case {
    KeyboardStatus outcome;
    bool called;
  };
  for (const Case c : {Case{KeyboardStatus::Done, true}, Case{KeyboardStatus::Canceled, false},
                       Case{KeyboardStatus::LostFocus, false}}) {
    engine::testing::Harness h;
    auto keyboard = std::make_unique<ScriptedKeyboard>();
    keyboard->Push(ScriptedAnswer{"Ninja Kid", c.outcome, 3});
    // Taken before the pointer is moved into the Keyboard service, as the test still needs to read
    // the script's last request.
    ScriptedKeyboard& script = *keyboard;
    h.world().Get<engine::platform::Keyboard>().SetBackend(std::move(keyboard));
    Asker& asker = h.world().CreateObject("Name").AddComponent<Asker>();
    std::vector<std::string> got;
    asker.OpenKeyboard([&](const std::string& text) { got.push_back(text); }, "Player",
                       engine::platform::KeyboardType::ASCIICapable, false, false, false, false, "your name", 12);
    EXPECT_EQ(script.lastRequest().text, "Player");
    EXPECT_EQ(script.lastRequest().placeholder, "your name");
    EXPECT_EQ(script.lastRequest().characterLimit, 12);
    h.StepFrames(2);
    EXPECT_TRUE(got.empty());  // still typing
    // Five frames in total are enough for the scripted answer, so an empty result now means it was
    // not passed on.
    h.StepFrames(3);
    if (c.called) {
      // Asserted, not just expected, since the next line indexes the first element.
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0], "Ninja Kid");
    } else {
      EXPECT_TRUE(got.empty());
    }
  }
}

TEST(OpenKeyboard, NoKeyboardOnTheDeviceDoesNothing) {
  engine::testing::Harness h;
  Asker& asker = h.world().CreateObject("Name").AddComponent<Asker>();
  bool called = false;
  asker.OpenKeyboard([&](const std::string&) { called = true; }, "x");
  h.StepFrames(5);
  EXPECT_FALSE(called);
  // No routine is left waiting for an answer that cannot come.
  EXPECT_EQ(h.world().routines().activeCount(), 0u);
}

}  // namespace
}  // namespace Korvath
