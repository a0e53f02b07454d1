/*
 * Checks how the language is picked, stored, switched and applied to texts on screen. The first
 * launch derives a code from the system locale and stores it; later launches use the stored code.
 * Lookups go through the language's own table, then its base table, then fall back to the key.
 * Tests that need known contents call SmallTables before BuildAll, because the resources folder
 * has to be set before the services are built. I18nElement objects join and leave the manager
 * during Frame, so a test runs a frame before it looks at them.
 */
#include "game/services/i18n_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui/text.h"
#include "game/services/i18n_resources_manager.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"
#include "screens_fixture.h"

namespace Korvath::ServiceKit::testing {
namespace {

// Sets LC_ALL for one test and puts the old value back.
class SystemLocale {
 public:
  explicit SystemLocale(const char* value) {
    // The value is copied into a string because the pointer from getenv may no longer be valid
    // after setenv.
    if (const char* old = std::getenv("LC_ALL")) _old = old;
    setenv("LC_ALL", value, 1);
  }
  ~SystemLocale() {
    // An empty optional means the variable was not set at all, which differs from set to an empty
    // text; the first case must unset it again.
    if (_old) {
      setenv("LC_ALL", _old->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }

 private:
  std::optional<std::string> _old;
};

class I18nManagerTest : public ScreensFixture {
 protected:
  /// Tables of the test's own: EN and FR (with a base table for FR).
  void SmallTables() {
    tables.Write("I18n/EN.json", R"({"PLAY": "Play", "EMPTY": ""})");
    tables.Write("I18n/FR.json", R"json({"PLAY": "Jouer", "BOTH": "Les deux (FR)"})json");
    // BOTH is also in the FR table, so a lookup shows which one wins; ONLY_BASE can come from here
    // alone.
    tables.Write("I18nBase/FR.json", R"json({"BOTH": "Les deux (base)", "ONLY_BASE": "Seulement la base"})json");
    // The flag files hold plain text instead of an image; the tests here compare just the path.
    tables.Write("Sprites/I18n/EN.png", "png");
    tables.Write("Sprites/I18n/FR.png", "png");
    resourcesRoot = tables.path();
  }
  engine::ui::Text& TranslatedText(const std::string& key) {
    engine::GameObject& object = world().CreateObject("Label");
    auto& text = object.AddComponent<engine::ui::Text>();
    // The label's initial text serves as its translation key, so it is set before I18nElement is
    // added. The translation appears after the next Frame.
    text.text = key;
    object.AddComponent<I18nElement>();
    return text;
  }
  engine::testing::TempDir tables;
};

struct LocaleCase {
  const char* locale;
  const char* stored;
};

class FirstLaunchLanguage : public I18nManagerTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(FirstLaunchLanguage, IsTheSystemLanguagesCode) {
  SystemLocale locale(GetParam().locale);
  BuildAll();
  EXPECT_EQ(Row("LANGUAGE1"), (KvRow{"string", GetParam().stored}));
}

// Some languages map to a related one: ca gives ES and uk gives RU. The plain C locale names no
// language and gives EN. The region is ignored, so fr_CA gives FR.
INSTANTIATE_TEST_SUITE_P(Cases, FirstLaunchLanguage,
                         ::testing::Values(LocaleCase{"ca_ES.UTF-8", "ES"}, LocaleCase{"uk_UA.UTF-8", "RU"},
                                           LocaleCase{"fr_CA.UTF-8", "FR"}, LocaleCase{"C", "EN"},
                                           LocaleCase{"ja_JP.UTF-8", "JA"}));

TEST_F(I18nManagerTest, AStoredLanguageIsKeptOnLaterLaunches) {
  {
    SystemLocale locale("de_DE.UTF-8");
    BuildAll();
  }
  Relaunch();
  SystemLocale locale("fr_FR.UTF-8");
  BuildAll();
  EXPECT_EQ(i18n().GetLanguage(), "DE");
}

TEST_F(I18nManagerTest, ALanguageWithoutATableFallsBackToEnglishTextsAndFlag) {
  SmallTables();
  BuildAll();
  data().SetLanguage("JA");
  EXPECT_EQ(i18n().GetLanguage(), "EN");
  EXPECT_EQ(i18n().GetString("PLAY"), "Play");
  EXPECT_EQ(i18n().GetCurrentStrite(), "Sprites/I18n/EN");
}

TEST_F(I18nManagerTest, LookupsFallBackToTheKeyAndTheBaseTableFillsGaps) {
  SmallTables();
  BuildAll();
  data().SetLanguage("FR");
  EXPECT_EQ(i18n().GetString("PLAY"), "Jouer");
  EXPECT_EQ(i18n().GetString("BOTH"), "Les deux (FR)");
  EXPECT_EQ(i18n().GetString("ONLY_BASE"), "Seulement la base");
  EXPECT_EQ(i18n().GetString("MISSING"), "MISSING");
  data().SetLanguage("EN");
  EXPECT_EQ(i18n().GetString("EMPTY"), "EMPTY") << "an empty translation shows the key";
  // EN has no base table, and the one for FR must not leak into it, so the key itself comes back.
  EXPECT_EQ(i18n().GetString("ONLY_BASE"), "ONLY_BASE");
}

TEST_F(I18nManagerTest, NextLanguageWrapsRoundAndRewritesEveryElementBeforeOnChange) {
  SmallTables();
  BuildAll();
  data().SetLanguage("FR");
  engine::ui::Text& label = TranslatedText("PLAY");
  Frame();
  EXPECT_EQ(label.text, "Jouer");
  std::string seenAtChange;
  // Copies the label as it is when onChange runs. Reading "Play" there proves that the elements
  // were rewritten before listeners were told.
  i18n().onChange.Add(this, [&] { seenAtChange = label.text; });
  // The codes are EN and FR, so stepping on from FR wraps to EN and the second step returns to FR.
  i18n().NextLanguages();
  EXPECT_EQ(i18n().GetLanguage(), "EN");
  EXPECT_EQ(label.text, "Play");
  EXPECT_EQ(seenAtChange, "Play");
  i18n().NextLanguages();
  EXPECT_EQ(label.text, "Jouer");
}

TEST_F(I18nManagerTest, WithOneLanguageNextLanguageStaysOnIt) {
  tables.Write("I18n/EN.json", R"({"PLAY": "Play"})");
  resourcesRoot = tables.path();
  BuildAll();
  i18n().NextLanguages();
  EXPECT_EQ(i18n().GetLanguage(), "EN");
  EXPECT_EQ(i18n().Languages().size(), 1u);
}

TEST_F(I18nManagerTest, ElementsLeaveWhenDestroyedAndNeedATextComponent) {
  SmallTables();
  BuildAll();
  // The scene may hold elements of its own, so later counts are compared with this number rather
  // than with zero.
  const std::size_t before = i18n().elementCount();
  engine::ui::Text& label = TranslatedText("PLAY");
  Frame();
  EXPECT_EQ(i18n().elementCount(), before + 1);
  world().Destroy(label.gameObject());
  Frame();
  EXPECT_EQ(i18n().elementCount(), before);
  i18n().NextLanguages();  // nothing dangles

  // Without a Text the element reports an error and is not counted, so the manager holds nothing
  // it cannot write to.
  world().CreateObject("NoText").AddComponent<I18nElement>();
  Frame();
  EXPECT_TRUE(logs().Contains("Text component not found for translation", engine::LogLevel::Error));
  EXPECT_EQ(i18n().elementCount(), before);
}

TEST_F(I18nManagerTest, TheTablesReportWhatTheyLoadedUnderTheResourceCategory) {
  SmallTables();
  // The category is switched on before BuildAll because the message is written while the services
  // are built. The 2 counts EN and FR from I18n; the third JSON file, the FR base table, is not
  // included.
  config.activeLogs = KXLogCategories::SKResourceLoad;
  BuildAll();
  EXPECT_TRUE(logs().Contains("[ServiceKit - Ressource Loader] [I18n] : 2 TextAsset load !"));
}

}  // namespace
}  // namespace Korvath::ServiceKit::testing
