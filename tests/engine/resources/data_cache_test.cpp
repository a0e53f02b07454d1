/*
 * Loads a data folder into memory once and serves it from there to many readers. DataCache parses
 * the JSON files up front and finds them by path relative to its root. Resources can sit on such a
 * cache or read the disk itself, and the tests compare the two for equal answers and equal errors.
 * The last test has several threads share one cache and checks by address that no document is
 * copied.
 */
#include "engine/resources/data_cache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/error.h"
#include "engine/resources/data_error.h"
#include "engine/resources/resources.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::TempDir;

// A data folder as the game ships it: configuration beside resources, and files that are not data.
struct DataFolder : ::testing::Test {
  TempDir dir;
  // Built from dir, so it must stay declared after it.
  std::filesystem::path root = dir.path() / "data";
  void SetUp() override {
    Write("config/kxconfig.json", R"({"ABVersion": 3})");
    Write("resources/Maps/Map0.json", R"({"name": "Beach", "level": 1})");
    Write("resources/Maps/Map1.json", R"({"name": "Dojo", "level": 2})");
    Write("resources/I18n/EN.json", R"({"PLAY": "Play"})");
    Write("resources/I18n/bad name!.json", R"({})");  // not a valid resource path
    Write("resources/README.md", "not data");
    Write("notes.txt", "not data either");
  }
  void Write(const std::string& file, const std::string& text) const {
    dir.Write(std::filesystem::path("data") / file, text);
  }
};

TEST_F(DataFolder, EveryDataFileBelowTheRootIsParsedUpFront) {
  const auto cache = DataCache::LoadFolder(root);
  // The five .json files count, including the one whose name is no valid resource path. README.md
  // and notes.txt are left out.
  EXPECT_EQ(cache->size(), 5u);
  const DataDocument* map = cache->Find("resources/Maps/Map0.json");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->Root().Get<std::string>("name"), "Beach");
  // Lookup keys are relative to the root, but a document keeps its full path, so errors lead to
  // the file on disk.
  EXPECT_EQ(map->file(), (root / "resources/Maps/Map0.json").generic_string());
  ASSERT_NE(cache->Find("config/kxconfig.json"), nullptr);
  EXPECT_EQ(cache->Find("resources/README.md"), nullptr);
  EXPECT_EQ(cache->Find("resources/Maps/Map9.json"), nullptr);
  // The key needs its extension here; Resources is the layer that takes names without it.
  EXPECT_EQ(cache->Find("resources/Maps/Map0"), nullptr);
  EXPECT_THAT(cache->FilesIn("resources/Maps"), ElementsAre("Map0.json", "Map1.json"));
  // The listing does not descend: resources holds only subfolders and a file that is not data.
  EXPECT_THAT(cache->FilesIn("resources"), ElementsAre());
  EXPECT_THAT(cache->FilesIn("config"), ElementsAre("kxconfig.json"));

  // The cache is the process's snapshot: later changes on disk do not reach it.
  std::filesystem::remove_all(root / "resources");
  // Together with the removal above this changes every kind of source the cache read, so a lazy or
  // repeated read would show up as a null or as version 4.
  Write("config/kxconfig.json", R"({"ABVersion": 4})");
  EXPECT_EQ(cache->Find("resources/Maps/Map0.json")->Root().Get<int>("level"), 1);
  EXPECT_EQ(cache->Find("config/kxconfig.json")->Root().Get<int>("ABVersion"), 3);
}

// A load is all or nothing: one bad file throws, and the error names that file. Repeated keys
// count as malformed, although many JSON parsers accept them.
TEST(DataCache, ABadFileOrFolderStopsTheLoadNamingIt) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // under data/
    std::string expectedFile;                                // relative to the temp dir
    std::string expectedProblem;                             // start of the problem
  };
  // In the second case both z.json and b/y.json are malformed. The error must name b/y.json, which
  // sorts first, whatever order the files were written in.
  const std::vector<Case> cases = {
      {"malformed file", {{"a.json", "{}"}, {"teams/blue.json", R"({"speed": )"}}, "data/teams/blue.json", ""},
      {"first bad file in path order",
       {{"z.json", "[1,"}, {"b/y.json", "nope"}, {"b/x.json", "{}"}},
       "data/b/y.json",
       ""},
      {"duplicate key", {{"maps.json", R"({"a": 1, "a": 2})"}}, "data/maps.json", ""},
      {"missing folder", {}, "data", "folder not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // The missing folder case lists no files, so data/ is not created at all.
    for (const auto& [file, text] : c.files) dir.Write(std::filesystem::path("data") / file, text);
    try {
      DataCache::LoadFolder(dir.path() / "data");
      ADD_FAILURE() << "loaded";
    } catch (const DataError& error) {
      EXPECT_EQ(error.file(), (dir.path() / c.expectedFile).generic_string());
      // Compares only as many characters as the case expects, so a case without expected text
      // checks the file name alone and does not depend on the parser's wording.
      EXPECT_EQ(error.problem().substr(0, c.expectedProblem.size()), c.expectedProblem);
    }
  }
  // Here the path exists but is a plain file, which must be told apart from a missing folder.
  TempDir dir;
  const auto file = dir.Write("data", "a file");
  try {
    DataCache::LoadFolder(file);
    ADD_FAILURE() << "loaded";
  } catch (const DataError& error) {
    EXPECT_EQ(error.problem(), "not a folder");
  }
}

// Resources over the shared cache answer exactly as Resources reading the same folder from
// disk, without touching the disk.
TEST_F(DataFolder, SharedResourcesAnswerLikeTheDisk) {
  Resources disk(root / "resources");
  Resources shared(DataCache::LoadFolder(root));
  // The cache is loaded from data/, yet Resources places its own root at data/resources, the same
  // as the disk reader.
  EXPECT_EQ(shared.root(), disk.root());
  for (const char* path : {"Maps/Map0", "Maps/Map1", "I18n/EN"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(shared.Exists(path));
    // True even before the first Load, because the shared cache already holds the document.
    EXPECT_TRUE(shared.IsCached(path));
    const DataNode fromCache = shared.Load(path);
    const DataNode fromDisk = disk.Load(path);
    EXPECT_EQ(fromCache.file(), fromDisk.file());
    EXPECT_EQ(fromCache.json(), fromDisk.json());
  }
  EXPECT_EQ(shared.ListFolder("Maps"), disk.ListFolder("Maps"));
  // The file named 'bad name!.json' is in the cache but is skipped here, since its name could not
  // be passed to Load.
  EXPECT_THAT(shared.ListFolder("I18n"), ElementsAre("I18n/EN"));
  EXPECT_EQ(shared.ListFolder("Sounds"), disk.ListFolder("Sounds"));
  // Counts documents held by this Resources itself. It stays 0 after the loads above because they
  // point into the shared cache.
  EXPECT_EQ(shared.cachedCount(), 0u);

  // README exists on disk only as README.md, so as a resource it is as absent as Map9.
  for (const char* path : {"Maps/Map9", "README"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(shared.Exists(path));
    std::string diskError, sharedError;
    try {
      disk.Load(path);
    } catch (const DataError& error) {
      diskError = error.what();
    }
    try {
      shared.Load(path);
    } catch (const DataError& error) {
      sharedError = error.what();
    }
    // Without this check two readers that both failed to throw would compare as equal.
    EXPECT_FALSE(sharedError.empty());
    EXPECT_EQ(sharedError, diskError);
  }
  // This file is in the cache, so the refusal must come from the path check and not from a failed
  // lookup.
  EXPECT_THROW(shared.Load("../config/kxconfig"), ArgumentOutOfRange);
  EXPECT_THROW(shared.ListFolder("../config"), ArgumentOutOfRange);

  // A file that appears later exists for the disk reader only.
  Write("resources/Maps/Map2.json", R"({"name": "Late"})");
  EXPECT_TRUE(disk.Exists("Maps/Map2"));
  EXPECT_FALSE(shared.Exists("Maps/Map2"));
  EXPECT_THROW(shared.Load("Maps/Map2"), DataError);
}

// One Resources per World, each World on its own thread, all reading the one parsed tree.
TEST_F(DataFolder, WorldsOnThreadsReadOneParsedTree) {
  const auto cache = DataCache::LoadFolder(root);
  // The addresses serve as identity: a reader that hands out the shared tree must return exactly
  // these objects.
  const auto* map0 = &cache->Find("resources/Maps/Map0.json")->json();
  const auto* map1 = &cache->Find("resources/Maps/Map1.json")->json();
  constexpr int kThreads = 8;
  // Atomic because the threads count at the same time; the totals are checked after the joins.
  std::atomic<int> mismatches{0};
  std::atomic<int> copies{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it. The rest is captured by
    // reference, which holds because the threads are joined before those locals go away.
    threads.emplace_back([&, t] {
      Resources resources(cache);
      for (int i = 0; i < 500; ++i) {
        // Neighbouring threads start on different maps: at i = 0 thread 0 reads Map0 and thread 1
        // reads Map1, then each alternates.
        const bool first = (i + t) % 2 == 0;
        const DataNode map = resources.Load(first ? "Maps/Map0" : "Maps/Map1");
        if (&map.json() != (first ? map0 : map1)) ++copies;
        if (map.Get<int>("level") != (first ? 1 : 2)) ++mismatches;
      }
      // A document stored in the thread's own Resources also counts as a copy, even if the
      // addresses matched.
      if (resources.cachedCount() != 0) ++copies;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
  EXPECT_EQ(copies.load(), 0);
}

}  // namespace
}  // namespace engine
