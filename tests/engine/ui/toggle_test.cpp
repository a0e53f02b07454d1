// Toggles on their own and in groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace engine::ui::test {
namespace {

struct ToggleTest : UiTest {
  std::vector<std::string> changes;  // "<name>:on" / "<name>:off" in the order they were raised

  // The start value is set silently and before the listener is added, so changes begins empty
  // whatever the toggle starts as. The lambda copies name because it runs long after this call has
  // returned.
  Toggle& AddToggle(const std::string& name, glm::vec2 position, bool on = false) {
    Image& image = AddImage(name, position);
    Toggle& toggle = image.gameObject().AddComponent<Toggle>();
    toggle.SetIsOnWithoutNotify(on);
    toggle.onValueChanged.Add(this, [this, name](bool value) { changes.push_back(name + (value ? ":on" : ":off")); });
    return toggle;
  }
};

TEST_F(ToggleTest, ClickAndTapFlipTheValueAndReportIt) {
  Toggle& sound = AddToggle("Sound", {0, 0});
  sound.Click();
  EXPECT_TRUE(sound.isOn());
  Tap(CenterOf(sound));
  EXPECT_FALSE(sound.isOn());
  sound.SetIsOn(false);  // no change, no event
  // The silent set turns the toggle back on for the block below without adding to changes, so the
  // list still holds just the click and the tap.
  sound.SetIsOnWithoutNotify(true);
  EXPECT_TRUE(sound.isOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"Sound:on", "Sound:off"}));

  sound.interactable = false;
  sound.Click();
  Tap(CenterOf(sound));
  EXPECT_TRUE(sound.isOn()) << "a non-interactable toggle ignores clicks and taps";
  sound.SetIsOn(false);
  EXPECT_FALSE(sound.isOn()) << "code may still set it";
}

// Members are initialised in declaration order after the base, so the canvas exists before the
// group and the toggles. Joining raises no events here: en is the one toggle that is on, so there
// is nothing to turn off.
struct Radio : ToggleTest {
  ToggleGroup& group = CreateElement(canvas.gameObject(), "Languages").gameObject().AddComponent<ToggleGroup>();
  Toggle& en = AddToggle("en", {-200, 0}, true);
  Toggle& fr = AddToggle("fr", {0, 0});
  Toggle& de = AddToggle("de", {200, 0});
  Radio() {
    for (Toggle* t : {&en, &fr, &de}) t->SetGroup(&group);
  }
};

TEST_F(Radio, TurningOneOnTurnsTheOthersOffFirst) {
  fr.Click();
  // The order matters as well as the end state: the old toggle reports off before the new one
  // reports on.
  EXPECT_EQ(changes, (std::vector<std::string>{"en:off", "fr:on"}));
  EXPECT_EQ(group.ActiveToggle(), &fr);
  changes.clear();
  Tap(CenterOf(de));
  EXPECT_EQ(changes, (std::vector<std::string>{"fr:off", "de:on"}));
}

TEST_F(Radio, TheToggleThatIsOnStaysOnUnlessTheGroupAllowsSwitchingOff) {
  en.Click();
  // The refusal covers a set from code as well as a click, since en is the last toggle on in its
  // group.
  en.SetIsOn(false);
  EXPECT_TRUE(en.isOn());
  EXPECT_TRUE(changes.empty()) << "a refused change reports nothing";
  group.allowSwitchOff = true;
  en.Click();
  EXPECT_FALSE(group.AnyTogglesOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"en:off"}));
}

TEST_F(Radio, SetAllTogglesOffAndStartPicksTheFirst) {
  // This works although allowSwitchOff is untouched, so it bypasses the rule that refuses
  // en.SetIsOn(false).
  group.SetAllTogglesOff();
  EXPECT_FALSE(group.AnyTogglesOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"en:off"}));
  // No frame has been stepped before this one, so the group has not started yet and still gets to
  // pick.
  h.StepFrames(1);  // the group starts with none on and turns the first on
  EXPECT_TRUE(en.isOn());
  EXPECT_EQ(group.ActiveToggle(), &en);
}

TEST_F(Radio, OnlyEnabledTogglesOnActiveObjectsBelong) {
  fr.gameObject().SetActive(false);
  EXPECT_EQ(group.toggles(), (std::vector<Toggle*>{&en, &de}));
  fr.SetIsOn(true);  // outside the group while inactive
  EXPECT_TRUE(en.isOn());
  changes.clear();
  fr.gameObject().SetActive(true);  // rejoining while on turns the others off
  EXPECT_EQ(changes, (std::vector<std::string>{"en:off"}));
  EXPECT_EQ(group.ActiveToggle(), &fr);

  de.SetGroup(nullptr);
  de.SetIsOn(true);
  EXPECT_TRUE(fr.isOn()) << "a toggle that left the group does not touch it";
  world.Destroy(group.gameObject());
  // Destruction waits for the end of the frame, so the step is needed before en can act on its
  // own.
  h.StepFrames(1);
  en.SetIsOn(true);
  EXPECT_TRUE(fr.isOn()) << "toggles of a destroyed group are independent";
}

}  // namespace
}  // namespace engine::ui::test
