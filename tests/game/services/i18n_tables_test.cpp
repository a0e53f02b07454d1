/*
 * Checks how translation tables are read from a resources folder, first with small tables written
 * for each test and then with the shipped ones. A file in I18n makes a language; a file in
 * I18nBase only fills keys that such a language lacks. Malformed tables must raise a DataError
 * that names the file, the place in it and the problem. The shipped tables are loaded once for
 * their suite and compared with English, which acts as the reference for the set of keys.
 */
#include "game/services/i18n_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/resources/data_error.h"
#include "engine/resources/resources.h"
#include "engine/testing/temp_dir.h"

namespace Korvath::ServiceKit {
namespace {

class I18nTablesTest : public ::testing::Test {
 protected:
  // Takes a resource name without folder or extension: "I18n/FR" becomes res/I18n/FR.json, below
  // the root that Load reads.
  void Write(const std::string& path, const std::string& json) { dir.Write("res/" + path + ".json", json); }
  // Reads the folder anew on each call, so files must be written first. The Resources object is
  // gone on return, and the tests go on using the tables without it.
  I18nTables Load() {
    engine::Resources resources(dir.path() / "res");
    return I18nTables::Load(resources);
  }
  engine::testing::TempDir dir;
};

// FR ends up with three texts: PLAY and CLOSE from its own table and LATER from the base. EN keeps
// its single key, so base texts stay within their language. FR is written first, yet Codes returns
// EN before it.
TEST_F(I18nTablesTest, BaseTablesFillOnlyTheKeysALanguageLacks) {
  Write("I18n/FR", R"({"PLAY": "Jouer", "CLOSE": "Fermer le jeu"})");
  Write("I18nBase/FR", R"({"CLOSE": "Fermer", "LATER": "Plus tard"})");
  Write("I18n/EN", R"({"PLAY": "Play"})");
  Write("I18nBase/DE", R"({"CLOSE": "Schließen"})");  // no DE table: not a language
  const I18nTables tables = Load();
  EXPECT_EQ(tables.Codes(), (std::vector<std::string>{"EN", "FR"}));
  const I18nStrings& fr = *tables.Find("FR");
  EXPECT_EQ(fr.at("PLAY"), "Jouer");
  EXPECT_EQ(fr.at("CLOSE"), "Fermer le jeu");
  EXPECT_EQ(fr.at("LATER"), "Plus tard");
  EXPECT_EQ(tables.Find("EN")->size(), 1u);
  EXPECT_EQ(tables.Find("DE"), nullptr);
}

// The res folder is not even created here; loading gives an empty set instead of an error.
TEST_F(I18nTablesTest, NoFolderMeansNoLanguage) { EXPECT_EQ(Load().size(), 0u); }

struct BadTable {
  const char* path;
  const char* json;
  const char* where;
  const char* problem;
};

class BadI18nTable : public I18nTablesTest, public ::testing::WithParamInterface<BadTable> {};

TEST_P(BadI18nTable, NamesTheFileAndTheKey) {
  // EN is a valid language in every case, so the faulty I18nBase/EN table belongs to a language
  // that exists. In the FR cases the good EN file must not hide the bad one.
  Write("I18n/EN", R"({"PLAY": "Play"})");
  Write(GetParam().path, GetParam().json);
  try {
    Load();
    ADD_FAILURE() << "loaded";
  } catch (const engine::DataError& error) {
    // generic_string uses forward slashes on every platform, so the expected path has the same
    // form everywhere.
    EXPECT_EQ(error.file(), (dir.path() / "res" / (std::string(GetParam().path) + ".json")).generic_string());
    EXPECT_EQ(error.path(), GetParam().where);
    EXPECT_EQ(error.problem(), GetParam().problem);
  }
}

// A wrong type at the top is reported at "$", a wrong value at its key. Numbers and null are not
// converted to text.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadI18nTable,
    ::testing::Values(BadTable{"I18n/FR", R"(["Jouer"])", "$", "expected an object of texts, got array"},
                      BadTable{"I18n/FR", R"({"PLAY": 3})", "$.PLAY", "expected a string, got number"},
                      BadTable{"I18nBase/EN", R"({"CLOSE": null})", "$.CLOSE", "expected a string, got null"}));

// The shipped tables.
const std::filesystem::path kResources = std::filesystem::path(SHURIKEN_DATA_DIR) / "resources";

// Shares one set of tables between its tests, which only read them. A test that changed the tables
// would affect those that run after it.
class ShippedLanguages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::Resources resources(kResources);
    tables = new I18nTables(I18nTables::Load(resources));
  }
  // Runs once after the last test of the suite and frees what SetUpTestSuite allocated.
  static void TearDownTestSuite() { delete tables; }
  static I18nTables* tables;
};
I18nTables* ShippedLanguages::tables = nullptr;

// Adding a language means extending this list and supplying a flag image named after its code.
TEST_F(ShippedLanguages, SixLanguagesInSortedOrderEachWithAFlag) {
  EXPECT_EQ(tables->Codes(), (std::vector<std::string>{"DE", "EN", "ES", "FR", "PT", "RU"}));
  for (const std::string& code : tables->Codes())
    EXPECT_TRUE(std::filesystem::is_regular_file(kResources / "Sprites" / "I18n" / (code + ".png"))) << code;
}

// Compares in both directions: the first loop finds keys a language lacks, the second finds keys
// English does not have. English is among the codes, so its own texts are checked for being empty
// too.
TEST_F(ShippedLanguages, EveryLanguageTranslatesExactlyTheEnglishKeys) {
  const I18nStrings& en = *tables->Find("EN");
  for (const std::string& code : tables->Codes()) {
    const I18nStrings& table = *tables->Find(code);
    for (const auto& [key, text] : en) {
      auto it = table.find(key);
      if (it == table.end()) {
        ADD_FAILURE() << code << " lacks " << key;
        // Skips the checks below, which would otherwise dereference the end iterator.
        continue;
      }
      EXPECT_FALSE(it->second.empty()) << code << " " << key;
      // Only the presence of the marker is compared, not how often it occurs. A translation must
      // contain it exactly when the English text does.
      const bool marker = text.find("[GAME]") != std::string::npos;
      EXPECT_EQ(it->second.find("[GAME]") != std::string::npos, marker) << code << " " << key << ": the game's name";
    }
    for (const auto& [key, text] : table) EXPECT_TRUE(en.contains(key)) << code << " has an extra key " << key;
  }
}

TEST_F(ShippedLanguages, CoverTheTextsOfTheGameAndTheServiceScreens) {
  const I18nStrings& en = *tables->Find("EN");
  for (const char* key : {"MENU_PLAY",
                          "MENU_SETTINGS",
                          "MENU_BACK",
                          "MENU_RETRY",
                          "MENU_NEXT",
                          "HUD_SHOOT",
                          "HUD_PASS",
                          "HUD_TACKLE",
                          "HUD_POWER",
                          "HALF_TIME_TITLE",
                          "HALF_TIME_PLAY",
                          "FireBall",
                          "IceBerg",
                          "FireWall",
                          "ElectricStrike",
                          "IceWall",
                          "IceCube",
                          "IceFreeze",
                          "FireJump",
                          "FireDash",
                          "ElectricDash",
                          "ElectricSpeed",
                          "ElectricBall",
                          "SETTINGS_SOUND",
                          "SETTINGS_MUSIC",
                          "SETTINGS_VIBRATION",
                          "SETTINGS_DATA_PRIVACY",
                          "COMMON_CLOSE",
                          "GDPR_STEP1_TEXT",
                          "GDPR_STEP3_ANALYTICS",
                          "GDPR_STEP3_ADS",
                          "NO_INTERNET_TEXT",
                          "RATE_TITLE",
                          "AD_CARD_LABEL",
                          "LANGUAGE_NAME"})
    EXPECT_TRUE(en.contains(key)) << key;
  EXPECT_EQ(en.at("HALF_TIME_TITLE"), "Half Time");
  // Equal names collapse in the set. With six languages, one that kept another's LANGUAGE_NAME
  // would leave five names and fail.
  std::set<std::string> names;
  for (const std::string& code : tables->Codes()) names.insert(tables->Find(code)->at("LANGUAGE_NAME"));
  EXPECT_EQ(names.size(), tables->size()) << "each language names itself";
}

}  // namespace
}  // namespace Korvath::ServiceKit
