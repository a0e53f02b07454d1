// AResourcesManager: single loads, folders into tables, numbered series, JSON records, the
// deferred unload, and log lines gated on the configuration's resource-loading category.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/error.h"
#include "engine/resources/data_error.h"
#include "engine/resources/data_node.h"
#include "engine/testing/temp_dir.h"
#include "game/services/a_resources_manager.h"
#include "game/services/kx_manager.h"
#include "service_fixture.h"

namespace Korvath::ServiceKit {

namespace {

// The title is the one required field, so a JSON file without it makes FromData throw. The
// Broken.json case relies on that.
struct Card {
  std::string title;
  static Card FromData(const engine::DataNode& node) { return Card{node.Get<std::string>("title")}; }
};
constexpr char kCardName[] = "Card";

}  // namespace

// Tells the loader how to read a Card and what to call it. kCardName is the word that appears in
// log lines such as "2 Card load !". The specialisation has to come before the first Load<Card>.
template <>
struct ResourceTraits<Card> : JsonResourceTraits<Card, kCardName> {};

namespace testing {
namespace {

class ResourceLoading : public ServiceFixture {
 protected:
  engine::testing::TempDir folder;
  AResourcesManager* manager = nullptr;

  // Lays out the files, then builds the World and a loader that reads from the temporary folder.
  // The categories go into the configuration before Build. Level0 and Level3 are left out on
  // purpose, to give the series a missing start and a gap.
  void Make(KXLogCategories categories) {
    for (const char* file : {"Cards/Ace.json", "Cards/King.json", "Level1.json", "Level2.json", "Level4.json"}) {
      // Each title is the file's own path, for example {"title": "Cards/Ace.json"}, so a test can
      // tell which file a card came from.
      folder.Write(file, std::string(R"({"title": ")") + file + "\"}");
    }
    // A file that is not JSON in the same folder: the table must still hold two cards.
    folder.Write("Cards/readme.txt", "not a resource");
    config.activeLogs = categories;
    Build();
    manager = &world().CreateObject("Loader").AddComponent<AResourcesManager>();
    manager->SetResources(engine::Resources(folder.path()));
  }
  // Counts by the shared prefix, whatever message follows it.
  int LoaderLines() { return logs().Count("[ServiceKit - Ressource Loader] "); }
};

TEST_F(ResourceLoading, FoldersBecomeTablesByNameAndSeriesStopAtTheFirstGap) {
  Make(KXLogCategories::SKResourceLoad);
  const auto cards = manager->LoadDictionary<Card>("Cards");
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards.at("Ace")->title, "Cards/Ace.json");
  EXPECT_EQ(cards.at("King")->title, "Cards/King.json");
  EXPECT_EQ(logs().Count("[ServiceKit - Ressource Loader] [Cards] : 2 Card load !"), 1);

  // Starting at 1 it takes Level1 and Level2 and stops at the missing Level3, so Level4 is not
  // reached. Position 0 holds Level1, which is why position 1 is Level2.
  const auto levels = manager->LoadIterator<Card>("Level", 1);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[1]->title, "Level2.json");
  EXPECT_EQ(manager->LoadIterator<Card>("Level", 4).size(), 1u);
  EXPECT_EQ(manager->LoadIterator<Card>("Level").size(), 0u);  // Level0 is missing
  EXPECT_EQ(logs().Count("[ServiceKit - Ressource Loader] [Level] : 2 Card load !"), 1);
  EXPECT_EQ(logs().Count("[ServiceKit - Ressource Loader] [Level] : 0 Card load !"), 1);
  // A folder that does not exist gives an empty table, not an exception.
  EXPECT_TRUE(manager->LoadDictionary<Card>("Nowhere").empty());
}

TEST_F(ResourceLoading, SingleLoadsAndJsonRecords) {
  Make(KXLogCategories::SKResourceLoad);
  EXPECT_EQ(manager->Load<Card>("Cards/Ace")->title, "Cards/Ace.json");
  // A missing name answers null, while a path that climbs out of the folder throws.
  EXPECT_EQ(manager->Load<Card>("Cards/Queen"), nullptr);
  EXPECT_THROW(manager->Load<Card>("../Cards/Ace"), engine::ArgumentOutOfRange);
  EXPECT_EQ(manager->LoadJson<Card>("Level2")->title, "Level2.json");
  EXPECT_FALSE(manager->LoadJson<Card>("Level3"));
  EXPECT_EQ(logs().Count("[ServiceKit - Ressource Loader] [JSON]: Level3 not found !"), 1);
  folder.Write("Broken.json", R"({"name": 1})");
  EXPECT_THROW(manager->LoadJson<Card>("Broken"), engine::DataError);
}

TEST_F(ResourceLoading, OneUnloadOnTheNextFrameForAnyNumberOfRequests) {
  Make(KXLogCategories::None);
  // The returned card is dropped at once, so the test holds nothing that would count as a use of
  // the asset.
  manager->Load<Card>("Cards/Ace");
  harness().StepFrames(1);  // the manager's first frame
  ASSERT_TRUE(manager->resources().IsCached("Cards/Ace"));
  manager->UnloadUnusedAssets();
  // The second request joins the first. Until the next frame the flag is up and the asset stays
  // cached.
  manager->UnloadUnusedAssets();
  EXPECT_TRUE(manager->needUnload());
  EXPECT_TRUE(manager->resources().IsCached("Cards/Ace"));
  harness().StepFrames(1);
  EXPECT_FALSE(manager->needUnload());
  EXPECT_FALSE(manager->resources().IsCached("Cards/Ace"));
  EXPECT_EQ(manager->Load<Card>("Cards/Ace")->title, "Cards/Ace.json");  // loads again from disk
}

struct LogCase {
  const char* name;
  KXLogCategories categories;
  int lines;
};

class ResourceLogs : public ResourceLoading, public ::testing::WithParamInterface<LogCase> {};

// Each of the three calls would log one line: the folder count, the series count and the record
// not found. That makes 3 when logging is on and 0 otherwise.
TEST_P(ResourceLogs, PrintOnlyWhenTheCategoriesAreExactlyResourceLoading) {
  Make(GetParam().categories);
  manager->LoadDictionary<Card>("Cards");
  manager->LoadIterator<Card>("Level", 1);
  manager->LoadJson<Card>("Missing");
  EXPECT_EQ(LoaderLines(), GetParam().lines);
}

// The combined case expects 0 although it contains SKResourceLoad: the setting must equal that
// category, not merely include it. The names become test names, so they hold letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Categories, ResourceLogs,
                         ::testing::Values(LogCase{"ResourceLoad", KXLogCategories::SKResourceLoad, 3},
                                           LogCase{"None", KXLogCategories::None, 0},
                                           LogCase{"Requests", KXLogCategories::SKRequests, 0},
                                           LogCase{"ResourceLoadAndRequests",
                                                   KXLogCategories::SKResourceLoad | KXLogCategories::SKRequests, 0}),
                         [](const ::testing::TestParamInfo<LogCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace testing
}  // namespace Korvath::ServiceKit
