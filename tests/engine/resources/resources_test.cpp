/*
 * Checks how Resources turns a name such as "Maps/Map0" into a file under its root, and how it
 * loads, caches and lists such files. Tables cover the accepted and rejected names without
 * touching the disk. The ResourcesTest fixture gives each test its own root inside a TempDir, and
 * WriteResource changes files there without telling the cache, so a test can tell a cached
 * document from a fresh read. A bad name surfaces as ArgumentOutOfRange, a missing or malformed
 * file as DataError.
 */
#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/resources/data_error.h"
#include "engine/resources/resource_path.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

using testing::TempDir;

TEST(ResourcePath, AcceptsRelativeNamesUnderTheRoot) {
  // No "res" folder is created, since only the resulting path is compared.
  const Resources resources("res");
  // "Tuning/v1.2" shows that the extension is appended to the name; replacing what follows the
  // last dot would give "v1.json".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Maps/Map0", "res/Maps/Map0.json"},
      {"Sounds/Effects", "res/Sounds/Effects.json"},
      {"Teams/blue team", "res/Teams/blue team.json"},
      {"Spells/fire-ball_2", "res/Spells/fire-ball_2.json"},
      {"Tuning/v1.2", "res/Tuning/v1.2.json"},
      {"Config", "res/Config.json"},
  };
  for (const auto& [path, file] : cases) {
    EXPECT_EQ(resources.FileFor(path).generic_string(), file) << path;
  }
}

TEST(ResourcePath, RejectsPathsThatCouldLeaveTheRootOrAreMisspelled) {
  struct Case {
    std::string path;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"", "argument out of range: resource path \"\": is empty"},
      {"/etc/passwd",
       "argument out of range: resource path \"/etc/passwd\": is absolute; resource paths are "
       "relative to the resources folder"},
      {"Maps\\Map0", "argument out of range: resource path \"Maps\\\\Map0\": uses '\\'; separate folders with '/'"},
      {"../secret", "argument out of range: resource path \"../secret\": has a '.' or '..' segment"},
      {"Maps/../../secret", "argument out of range: resource path \"Maps/../../secret\": has a '.' or '..' segment"},
      {"./Maps/Map0", "argument out of range: resource path \"./Maps/Map0\": has a '.' or '..' segment"},
      {"Maps/..", "argument out of range: resource path \"Maps/..\": has a '.' or '..' segment"},
      {"Maps//Map0", "argument out of range: resource path \"Maps//Map0\": has an empty segment"},
      {"Maps/", "argument out of range: resource path \"Maps/\": has an empty segment"},
      {"Maps/Map0.json",
       "argument out of range: resource path \"Maps/Map0.json\": ends with \".json\"; resource "
       "paths leave out the extension"},
      {"Maps/Map:0",
       "argument out of range: resource path \"Maps/Map:0\": contains ':'; allowed are letters, "
       "digits, '_', '-', '.', ' ' and '/'"},
      {"Maps/Map0\n",
       "argument out of range: resource path \"Maps/Map0\\u000a\": contains byte 0x0a; allowed are "
       "letters, digits, '_', '-', '.', ' ' and '/'"},
      {std::string("Maps/Map\0", 9),
       "argument out of range: resource path \"Maps/Map\\u0000\": contains byte 0x00; "
       "allowed are letters, digits, '_', '-', '.', ' ' and '/'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      // Called directly, with no Resources object; BadPathNeverReachesAFileOutsideTheRoot checks
      // that Load and Exists refuse bad names too.
      ValidateResourcePath(c.path);
      ADD_FAILURE() << "accepted";
    } catch (const ArgumentOutOfRange& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
      EXPECT_NE(error.argument().find("resource path"), std::string::npos);
    }
  }
}

class ResourcesTest : public ::testing::Test {
 protected:
  // The three members initialize in declaration order and each one uses the one before it, so they
  // must stay in this order.
  TempDir dir;
  std::filesystem::path root = dir.path() / "resources";
  Resources resources{root};

  // Takes the same name that Load takes. TempDir writes relative to its own folder rather than to
  // `root`, hence the "resources" prefix: "Maps/Map0" becomes resources/Maps/Map0.json.
  void WriteResource(const std::string& path, const std::string& text) const {
    dir.Write(std::filesystem::path("resources") / (path + ".json"), text);
  }
};

TEST_F(ResourcesTest, LoadsTheFileAtThePathAndNamesItInErrors) {
  WriteResource("Maps/Map0", R"({"name": "Beach", "width": "wide"})");
  const DataNode map = resources.Load("Maps/Map0");
  EXPECT_EQ(map.Get<std::string>("name"), "Beach");
  const std::string file = (root / "Maps/Map0.json").generic_string();
  EXPECT_EQ(map.file(), file);
  try {
    // The load has already succeeded here; the node still knows its file and can name it when a
    // later read finds the wrong type.
    map.Get<float>("width");
    FAIL() << "no error";
  } catch (const DataError& error) {
    EXPECT_STREQ(error.what(), (file + ": $.width: expected a number, got string").c_str());
  }
}

TEST_F(ResourcesTest, MissingResourceNamesTheFileLookedFor) {
  try {
    // Nothing has been written, so the root folder itself is absent too, and the problem is still
    // reported as a missing file.
    resources.Load("Maps/Map9");
    FAIL() << "no error";
  } catch (const DataError& error) {
    EXPECT_EQ(error.file(), (root / "Maps/Map9.json").generic_string());
    EXPECT_EQ(error.problem(), "file not found");
  }
}

TEST_F(ResourcesTest, BadPathNeverReachesAFileOutsideTheRoot) {
  // This file lies beside the root, where "../secret" points. Expecting ArgumentOutOfRange rather
  // than DataError shows that the name itself was refused, not that a file was missed.
  dir.Write("secret.json", R"({"key": "hidden"})");
  EXPECT_THROW(resources.Load("../secret"), ArgumentOutOfRange);
  EXPECT_THROW(resources.Exists("../secret"), ArgumentOutOfRange);
  EXPECT_EQ(resources.cachedCount(), 0u);
}

TEST_F(ResourcesTest, CachesDocumentsUntilCleared) {
  WriteResource("Tuning/Ball", R"({"mass": 1})");
  EXPECT_FALSE(resources.IsCached("Tuning/Ball"));
  EXPECT_EQ(resources.Load("Tuning/Ball").Get<int>("mass"), 1);
  EXPECT_TRUE(resources.IsCached("Tuning/Ball"));

  // The file changes on disk: loads keep returning the cached document, even after it is deleted.
  WriteResource("Tuning/Ball", R"({"mass": 2})");
  EXPECT_EQ(resources.Load("Tuning/Ball").Get<int>("mass"), 1);
  std::filesystem::remove(root / "Tuning/Ball.json");
  // Exists also answers from the cache: the file is gone, but Load would still succeed.
  EXPECT_TRUE(resources.Exists("Tuning/Ball"));
  EXPECT_EQ(resources.Load("Tuning/Ball").Get<int>("mass"), 1);
  // The count is of documents, not of loads: three loads of one name leave one entry.
  EXPECT_EQ(resources.cachedCount(), 1u);

  // With the cache empty, Exists depends on the disk again, and the next load must read the new
  // file: 3, not the cached 1.
  resources.ClearCache();
  EXPECT_FALSE(resources.Exists("Tuning/Ball"));
  WriteResource("Tuning/Ball", R"({"mass": 3})");
  EXPECT_EQ(resources.Load("Tuning/Ball").Get<int>("mass"), 3);
}

TEST_F(ResourcesTest, FailedLoadsAreNotCached) {
  EXPECT_FALSE(resources.Exists("Sounds/Effects"));
  EXPECT_THROW(resources.Load("Sounds/Effects"), DataError);
  // The text breaks off after the colon. Exists looks only for the file and says yes, while Load
  // has to parse it and throws.
  WriteResource("Sounds/Effects", "{\"volume\": ");
  EXPECT_TRUE(resources.Exists("Sounds/Effects"));
  EXPECT_THROW(resources.Load("Sounds/Effects"), DataError);
  EXPECT_EQ(resources.cachedCount(), 0u);

  // No ClearCache is needed after the repair, because neither failed load left an entry behind.
  WriteResource("Sounds/Effects", R"({"volume": 0.5})");
  EXPECT_DOUBLE_EQ(resources.Load("Sounds/Effects").Get<double>("volume"), 0.5);
  EXPECT_EQ(resources.cachedCount(), 1u);
}

TEST_F(ResourcesTest, ListsTheDataFilesDirectlyInAFolderByName) {
  // Written out of order, so the sorted result cannot come from the order of creation.
  WriteResource("I18n/RU", "{}");
  WriteResource("I18n/DE", "{}");
  WriteResource("I18n/EN", "{}");
  WriteResource("I18n/deeper/FR", "{}");
  dir.Write("resources/I18n/notes.txt", "not data");
  // A ':' is not allowed in resource names, so listing this file would return a name that Load
  // refuses.
  dir.Write("resources/I18n/bad:name.json", "{}");
  // The entries are whole resource names without the extension, ready to pass to Load. The file in
  // "deeper" is left out because the listing does not descend.
  EXPECT_EQ(resources.ListFolder("I18n"), (std::vector<std::string>{"I18n/DE", "I18n/EN", "I18n/RU"}));
  // A folder that does not exist gives an empty list, but a malformed folder name still throws.
  EXPECT_TRUE(resources.ListFolder("I18nBase").empty());
  EXPECT_THROW(resources.ListFolder("../I18n"), ArgumentOutOfRange);
}

// The default root is a relative path, so it resolves against the working directory of the
// process.
TEST(Resources, DefaultRootIsTheDataResourcesFolder) {
  EXPECT_EQ(Resources().FileFor("Maps/Map0").generic_string(), "data/resources/Maps/Map0.json");
}

}  // namespace
}  // namespace engine
