/*
 * Drives the settings panel through its buttons and checks what it shows, what it stores and which
 * other managers a click reaches. Tests that need a special configuration fill in `config` before
 * BuildAll, since the build reads it, then open the panel and look objects up by path below the
 * panel's content. Stored switches are read back as kv rows, so a test sees the saved value and
 * not only the manager's own state.
 */
#include "game/services/setting_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/services/ab_testing_manager.h"
#include "game/services/i18n_manager.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/sdk/house_ad_network.h"
#include "screens_fixture.h"

namespace Korvath::ServiceKit::testing {
namespace {

// A plain C string, so it can be added to a std::string name but not to a literal; callers with a
// literal wrap it in std::string first.
constexpr const char* kPanel = "SettingManager/Content/";

class SettingManagerTest : public ScreensFixture {
 protected:
  // Shows the panel and runs one frame, so the checks that follow see it after the world has
  // stepped.
  void Open() {
    settings().Show();
    Frame();
  }
  bool Shown(const std::string& name) { return ObjectAt(kPanel + name).activeSelf(); }
  glm::vec4 Tint(const std::string& name) { return ObjectAt(kPanel + name).GetComponent<engine::ui::Image>()->color; }
  std::string VersionText() {
    return ObjectAt(std::string(kPanel) + "BVersion/TVersion").GetComponent<engine::ui::Text>()->text;
  }
};

TEST_F(SettingManagerTest, HiddenAtStartAndShownOnRequest) {
  BuildAll();
  EXPECT_FALSE(settings().gameObject().activeSelf());
  EXPECT_EQ(root().settingManager(), &settings()) << "found below the root although hidden";
  Open();
  EXPECT_TRUE(settings().gameObject().activeSelf());
  ButtonAt(std::string(kPanel) + "BClose").Click();
  EXPECT_FALSE(settings().gameObject().activeSelf());
}

struct ToggleCase {
  bool sound, music, vibration;
};

// The language button is expected in all four cases, so with every switch off it alone keeps the
// button group visible.
class SettingToggles : public SettingManagerTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(SettingToggles, EachToggleShowsOnlyWhenConfigured) {
  config.SoundEffect = GetParam().sound;
  config.SoundMusic = GetParam().music;
  config.Vibration = GetParam().vibration;
  BuildAll();
  Open();
  EXPECT_EQ(Shown("PanelBts/BSoundEffect"), GetParam().sound);
  EXPECT_EQ(Shown("PanelBts/BSoundMusic"), GetParam().music);
  EXPECT_EQ(Shown("PanelBts/BVibration"), GetParam().vibration);
  EXPECT_TRUE(Shown("PanelBts/BLang")) << "the shipped data has six languages";
  EXPECT_TRUE(Shown("PanelBts"));
}

// In the two mixed cases music differs from the other switches, so a music button wired to the
// wrong setting would fail.
INSTANTIATE_TEST_SUITE_P(Cases, SettingToggles,
                         ::testing::Values(ToggleCase{true, true, true}, ToggleCase{true, false, true},
                                           ToggleCase{false, true, false}, ToggleCase{false, false, false}));

TEST_F(SettingManagerTest, WithNothingToToggleAndOneLanguageTheButtonGroupIsHidden) {
  engine::testing::TempDir resources;
  // EN.json is the only language file under this root, which leaves nothing to cycle through and
  // so hides the language button too.
  resources.Write("I18n/EN.json", R"({"SETTINGS_TITLE": "Settings"})");
  resourcesRoot = resources.path();
  config.SoundEffect = config.SoundMusic = config.Vibration = false;
  BuildAll();
  Open();
  EXPECT_FALSE(Shown("PanelBts/BLang"));
  EXPECT_FALSE(Shown("PanelBts"));
}

TEST_F(SettingManagerTest, TogglesStoreOneOrZeroAndTintThemselves) {
  BuildAll();
  Open();
  // No value has been stored yet, so this also fixes the default: a configured switch starts on.
  EXPECT_EQ(Tint("PanelBts/BSoundEffect"), SettingManager::COLOR_ON);
  ButtonAt(std::string(kPanel) + "PanelBts/BSoundEffect").Click();
  EXPECT_EQ(Row("SOUNDEFFECT1"), (KvRow{"int", "0"}));
  EXPECT_EQ(Tint("PanelBts/BSoundEffect"), SettingManager::COLOR_OFF);
  // Only the clicked button may change its tint; its neighbour keeps its own state.
  EXPECT_EQ(Tint("PanelBts/BSoundMusic"), SettingManager::COLOR_ON);
  ButtonAt(std::string(kPanel) + "PanelBts/BSoundEffect").Click();
  EXPECT_EQ(Row("SOUNDEFFECT1"), (KvRow{"int", "1"}));
  EXPECT_EQ(Tint("PanelBts/BSoundEffect"), SettingManager::COLOR_ON);
}

TEST_F(SettingManagerTest, TheVersionLineNamesTheGameAndLibraryVersions) {
  BuildAll();
  Open();
  EXPECT_EQ(VersionText(), "v0.1.0  sdk1.30.0");
}

TEST_F(SettingManagerTest, TheVersionLineEndsWithTheABSampleWhenThereIsOne) {
  config.ABForcedSample = "B";
  BuildAll();
  Open();
  // The previous test compares the whole text as well, so together they show that the bracketed
  // part appears only with a sample.
  EXPECT_EQ(VersionText(), "v0.1.0  sdk1.30.0 (1-B)");
}

struct TapCase {
  float gap;
  int openings;
};

class VersionTaps : public SettingManagerTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(VersionTaps, TwoQuickTapsOpenTheMediationDebugger) {
  BuildAll();
  Open();
  ButtonAt(std::string(kPanel) + "BVersion").Click();
  // The gap decides the outcome: after 0.2 s the second tap opens the debugger once, after 0.4 s
  // it counts as a fresh single tap.
  harness().StepSeconds(GetParam().gap);
  ButtonAt(std::string(kPanel) + "BVersion").Click();
  EXPECT_EQ(network().mediationDebuggerOpenings(), GetParam().openings);
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionTaps, ::testing::Values(TapCase{0.2f, 1}, TapCase{0.4f, 0}));

TEST_F(SettingManagerTest, TheLanguageButtonCyclesThroughTheLanguagesAndShowsTheFlag) {
  BuildAll();
  data().SetLanguage("PT");
  Open();
  // The flag and title references are held across the clicks, so a language change has to update
  // these same components in place. The order runs from PT to RU and then wraps to DE.
  engine::ui::Image& flag = *ObjectAt(std::string(kPanel) + "PanelBts/BLang").GetComponent<engine::ui::Image>();
  EXPECT_EQ(flag.sprite, "Sprites/I18n/PT");
  const engine::ui::Text& title = *ObjectAt(std::string(kPanel) + "Title").GetComponent<engine::ui::Text>();
  EXPECT_EQ(title.text, "Configurações");
  ButtonAt(std::string(kPanel) + "PanelBts/BLang").Click();
  EXPECT_EQ(Row("LANGUAGE1"), (KvRow{"string", "RU"}));
  EXPECT_EQ(flag.sprite, "Sprites/I18n/RU");
  EXPECT_EQ(title.text, "Настройки");
  ButtonAt(std::string(kPanel) + "PanelBts/BLang").Click();
  EXPECT_EQ(Row("LANGUAGE1"), (KvRow{"string", "DE"})) << "after the last comes the first";
  EXPECT_EQ(title.text, "Einstellungen");
}

TEST_F(SettingManagerTest, TheDataPrivacyButtonGoesThroughTheAdsManager) {
  BuildAll();
  Frame(2);
  Open();
  ButtonAt(std::string(kPanel) + "BDataPrivacy").Click();
  EXPECT_TRUE(ObjectAt("GdprManager/GdprCanvas/Step1").activeSelf());
}

}  // namespace
}  // namespace Korvath::ServiceKit::testing
