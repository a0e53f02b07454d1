// ResourcesManager: the map of each level, the pitch colour offsets, the kit table and effects.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/templates.h"
#include "engine/render/material_library.h"
#include "engine/resources/data_error.h"
#include "engine/resources/json_file.h"
#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_dir.h"
#include "game/core/designer_data.h"
#include "game/core/level_store.h"
#include "game/core/registry.h"
#include "game/match/effect_library.h"
#include "game/match/resources_manager.h"

namespace Korvath {
namespace {

namespace fs = std::filesystem;
// The shipped data is only read from here. Tests that need an altered map change a copy in their
// temporary folder.
const fs::path kData = SHURIKEN_DATA_DIR;

/// The progress store's level, as the registry's DATAMANAGER.
class LevelStandIn : public engine::Component, public LevelStore {
 public:
  // Tests write this directly, so the manager can also be given levels such as 0 or -7.
  int level = 1;
  int GetLevel() const override { return level; }
};

/// A World with the shipped data, a level stand-in and a resources manager whose resources
/// folder holds `mapCount` maps (copies of the shipped Map0.. named in order).
struct MapsTest : ::testing::Test {
  // Members are initialised in this order and lean on one another: world refers into the harness,
  // data needs the material library of that world, and store is created inside it. Moving one up
  // would use something not yet built.
  engine::testing::Harness h;
  engine::World& world = h.world();
  engine::testing::LogCapture logs{world.log()};
  engine::testing::TempDir resources;
  DesignerData data = DesignerData::Load(kData, world.Get<engine::render::MaterialLibrary>());
  LevelStandIn& store = world.CreateObject("DataManager").AddComponent<LevelStandIn>();

  // The manager gets its level through this registry entry, so it is set before any test can
  // create a manager.
  MapsTest() { world.Get<KXRegistry>().Set(RegistryEntry::DATAMANAGER, &store); }

  // A negative numberMaps means as many as were copied. Passing a value lets the claimed count
  // differ from the files, as in Manager(2, 1, 4). Each call adds another manager to the same
  // world and the same folder, and files from earlier calls stay there.
  ResourcesManager& Manager(int mapCount, int ignoreFirst = 1, int numberMaps = -1) {
    for (int i = 0; i < mapCount; ++i) {
      fs::create_directories(resources / "Maps");
      fs::copy_file(kData / "resources" / "Maps" / ("Map" + std::to_string(i) + ".json"),
                    resources / "Maps" / ("Map" + std::to_string(i) + ".json"), fs::copy_options::overwrite_existing);
    }
    // The scope stays open until the return, so all the settings below are assigned inside it.
    engine::World::BuildScope scope(world);
    auto& manager = world.CreateObject("Resources").AddComponent<ResourcesManager>();
    manager.numberMaps = numberMaps < 0 ? mapCount : numberMaps;
    manager.ignoreFirstMapRandom = ignoreFirst;
    manager.teamCatalog = data.teams;
    manager.SetResources(engine::Resources(resources.path()));
    return manager;
  }

  // A null map becomes the word none, so a missing map shows up as a readable mismatch and not as
  // a crash.
  static std::string Path(const MapTemplate* map) { return map ? map->path : "none"; }
};

// With five maps, levels 1 to 5 give Map0 to Map4, which is level minus one. Beyond that a map is
// drawn at random and remembered, and only clearing it with SetMapLast(nullptr) allows another
// choice.
TEST_F(MapsTest, EachLevelPlaysItsMapThenOneDrawKeptThroughLosses) {
  ResourcesManager& manager = Manager(5);
  EXPECT_EQ(world.Get<KXRegistry>().TryGet(RegistryEntry::RESOURCESMANAGER), &manager);
  for (int level = 1; level <= 5; ++level) {
    store.level = level;
    manager.SetMapLast(nullptr);  // a win clears the remembered map
    EXPECT_EQ(Path(manager.GetMap()), "Maps/Map" + std::to_string(level - 1));
  }
  manager.SetMapLast(nullptr);
  // Level 6 is the first past the five maps, so this is a draw. The skip count of 1 leaves Map0
  // out of it.
  store.level = 6;
  const MapTemplate* drawn = manager.GetMap();
  ASSERT_NE(drawn, nullptr);
  EXPECT_NE(drawn->path, "Maps/Map0");
  // Nothing is cleared between these calls, so the same pointer must come back each time, as for a
  // player who loses and tries again.
  for (int loss = 0; loss < 5; ++loss) EXPECT_EQ(manager.GetMap(), drawn);
  manager.SetMapLast(nullptr);
  // With the memory cleared, a level within the map count goes back to its own map: level 2 gives
  // Map1, with no draw involved.
  store.level = 2;
  EXPECT_EQ(Path(manager.GetMap()), "Maps/Map1");
}

// A skip count of 2 with five maps leaves Map2, Map3 and Map4 to draw from. Comparing whole sets
// checks both that all three come up and that no skipped map does.
TEST_F(MapsTest, PastTheLastMapEveryMapFromTheSkipCountComesUp) {
  ResourcesManager& manager = Manager(5, 2);
  store.level = 40;
  std::set<std::string> seen;
  for (int draw = 0; draw < 200; ++draw) {
    // Without this the first draw would be remembered and the other 199 calls would only repeat
    // it.
    manager.SetMapLast(nullptr);
    seen.insert(Path(manager.GetMap()));
  }
  EXPECT_EQ(seen, (std::set<std::string>{"Maps/Map2", "Maps/Map3", "Maps/Map4"}));
}

// Bad settings are pulled into range and not refused. Level 9 lies past the three maps and so
// draws, with the skip count limited to 0 at the bottom and to the last map, 2, at the top.
TEST_F(MapsTest, OutOfRangeInputsAreMended) {
  struct Case {
    int level;
    int ignoreFirst;
    std::set<std::string> maps;
  };
  const Case cases[] = {
      {0, 1, {"Maps/Map0"}},  // a stored level below 1 reads as 1
      {-7, 1, {"Maps/Map0"}},
      {9, 12, {"Maps/Map2"}},                            // skip count past the maps: the last map
      {9, -4, {"Maps/Map0", "Maps/Map1", "Maps/Map2"}},  // negative skip count: from Map0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ResourcesManager& manager = Manager(3, c.ignoreFirst);
    store.level = c.level;
    std::set<std::string> seen;
    // One hundred draws make it practically certain that each of the three maps appears in the
    // widest case, while the other cases must give the same map every time.
    for (int draw = 0; draw < 100; ++draw) {
      manager.SetMapLast(nullptr);
      seen.insert(Path(manager.GetMap()));
    }
    EXPECT_EQ(seen, c.maps);
  }
}

// The index is taken modulo the map count: with five maps, 7 gives 2. For -1 the C++ remainder is
// -1, so it has to be lifted by 5 to give 4.
TEST_F(MapsTest, NumberedMapsWrapWithANonNegativeRemainderAndLoadOnce) {
  ResourcesManager& manager = Manager(5);
  EXPECT_EQ(Path(manager.GetMapNumbered(7)), "Maps/Map2");
  EXPECT_EQ(Path(manager.GetMapNumbered(-1)), "Maps/Map4");
  // Both numbers come down to index 2. The equal pointers show that the loaded template is kept
  // and shared, not read again.
  EXPECT_EQ(manager.GetMapNumbered(12), manager.GetMapNumbered(2));
}

TEST_F(MapsTest, AMissingMapResourceGivesNoneAndNoMapsIsAnError) {
  ResourcesManager& manager = Manager(2, 1, 4);  // claims 4 maps, 2 exist
  EXPECT_EQ(manager.GetMapNumbered(3), nullptr);
  // Level 4 asks for Map3, which is within the claimed count but has no file. The result is null,
  // and the miss is not remembered as the last map.
  store.level = 4;
  EXPECT_EQ(manager.GetMap(), nullptr);
  EXPECT_EQ(manager.mapLast(), nullptr);
  // With a count of zero there is no index to wrap to, so both calls throw and do not return null
  // as they do for a missing file.
  ResourcesManager& empty = Manager(0, 0, 0);
  EXPECT_THROW(empty.GetMapNumbered(0), engine::MissingObject);
  EXPECT_THROW(empty.GetMap(), engine::MissingObject);
}

// Instantiate makes a new object under the given parent, named after the map, with one child for
// each scenery prop. The team record is shared with the catalogue, so it is compared by pointer.
TEST_F(MapsTest, AMapCopyCarriesItsOpponentColourAndScenery) {
  ResourcesManager& manager = Manager(3);
  const MapTemplate* map = manager.GetMapNumbered(2);
  ASSERT_NE(map, nullptr);
  engine::GameObject& game = world.CreateObject("Game");
  Map& copy = map->Instantiate(world, &game);
  EXPECT_EQ(copy.gameObject().name(), "Map2");
  EXPECT_EQ(copy.gameObject().parent(), &game);
  EXPECT_EQ(copy.adversaryData, data.teams->Team("RedLotus"));
  EXPECT_EQ(copy.terrainColor, TeamColor::Red);
  EXPECT_EQ(copy.gameObject().children().size(), map->scenery.size());
  // Needs Map2 to have at least one prop, as back() on an empty list is undefined.
  const SceneryProp& bridge = map->scenery.back();
  engine::GameObject* placed = copy.gameObject().FindChild(bridge.name);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->transform().position(), bridge.position);
}

// Reads the shipped folder itself and not the temporary copies, so a map added to the data is
// checked as soon as the count in maps.json includes it.
TEST_F(MapsTest, ShippedMapsAreCountedAndEachBringsAnEnemyTeam) {
  engine::Resources shipped(kData / "resources");
  const MapSettings settings = MapSettings::FromData(engine::LoadJsonFile(kData / "maps.json").Root(), shipped);
  EXPECT_GE(settings.numberMaps, 6);
  std::set<std::string> opponents;
  for (int i = 0; i < settings.numberMaps; ++i) {
    const std::string path = "Maps/Map" + std::to_string(i);
    const MapTemplate map =
        MapTemplate::FromData(shipped.Load(path), path, *data.teams, world.Get<engine::render::MaterialLibrary>());
    EXPECT_EQ(map.adversaryData->teamFormation->half, TeamSide::Enemy) << path;
    EXPECT_NE(map.adversaryData->teamColor, TeamColor::Blue) << path;
    EXPECT_FALSE(map.title.empty());
    // Names go into a set, so two maps with the same opponent count once. The last check therefore
    // asks for six different teams, not just six maps.
    opponents.insert(map.adversaryData->name);
  }
  EXPECT_GE(opponents.size(), 6u);
}

// The stated count has to equal the number of map files in the folder, so a map that was added or
// removed without updating the settings is caught at load.
TEST_F(MapsTest, MapCountsAndMapFilesAreCheckedAtLoad) {
  // Called only to put three map files into the temporary folder, and the manager it returns is
  // not used.
  Manager(3);
  engine::Resources folder(resources.path());
  struct Case {
    const char* json;
    const char* problem;
  };
  // The first two fail the lower limit of 1. The other two are valid counts in themselves but
  // differ from the three files, one above and one below.
  const Case cases[] = {
      {R"({"numberMaps": 0})", "expected at least 1 map"},
      {R"({"numberMaps": -2, "ignoreFirstMapRandom": 1})", "expected at least 1 map"},
      {R"({"numberMaps": 4})", "expected 3, the number of map resources"},
      {R"({"numberMaps": 2})", "expected 3, the number of map resources"},
  };
  for (const Case& c : cases) {
    try {
      MapSettings::FromData(engine::ParseJsonText("data/maps.json", c.json).Root(), folder);
      ADD_FAILURE() << c.json;
    } catch (const engine::DataError& error) {
      EXPECT_EQ(error.path(), "$.numberMaps");
      EXPECT_THAT(error.problem(), ::testing::HasSubstr(c.problem));
    }
  }
  // The right count passes, and leaving out ignoreFirstMapRandom is allowed.
  EXPECT_EQ(MapSettings::FromData(engine::ParseJsonText("m", R"({"numberMaps": 3})").Root(), folder).numberMaps, 3);
}

// CheckMaps goes through the records up front, so a broken late map stops the load and does not
// wait for the player to reach that level.
TEST_F(MapsTest, EveryMapRecordIsReadAtLoadNotFirstWhenItsLevelComes) {
  Manager(3);
  engine::Resources folder(resources.path());
  const MapSettings settings = MapSettings::FromData(engine::ParseJsonText("m", R"({"numberMaps": 3})").Root(), folder);
  const engine::render::MaterialLibrary& materials = world.Get<engine::render::MaterialLibrary>();
  EXPECT_NO_THROW(settings.CheckMaps(folder, *data.teams, materials));

  // The last map plays the human side's team: refused, naming that map's file and field.
  std::ofstream(resources / "Maps" / "Map2.json")
      << R"({"title": "T", "adversaryData": "Academy", "terrainColor": "Red"})";
  // The writing stream was a temporary that closed at the end of its statement, so the new text is
  // on disk. A fresh Resources is opened on it, so the check does not depend on anything the
  // earlier one may hold.
  engine::Resources edited(resources.path());
  try {
    settings.CheckMaps(edited, *data.teams, materials);
    ADD_FAILURE() << "a bad Map2 was accepted";
  } catch (const engine::DataError& error) {
    EXPECT_EQ(fs::path(error.file()).filename(), "Map2.json");
    EXPECT_EQ(error.path(), "$.adversaryData");
  }
}

// Every record has a single bad field, so the reported path must point at that one. Shinobi is a
// known team and is still refused, because an opponent has to play on the Enemy half.
TEST_F(MapsTest, MapRecordsNameTheFieldOfABadOpponentOrColour) {
  struct Case {
    const char* json;
    const char* path;
    const char* problem;
  };
  const Case cases[] = {
      {R"({"title": "T", "adversaryData": "Nobody", "terrainColor": "Red"})", "$.adversaryData", "no team record"},
      {R"({"title": "T", "adversaryData": "Shinobi", "terrainColor": "Red"})", "$.adversaryData", "Enemy half"},
      {R"({"title": "T", "adversaryData": "RedLotus", "terrainColor": "Pink"})", "$.terrainColor", "expected one of"},
      {R"({"title": "T", "adversaryData": "RedLotus", "terrainColor": 1, "scenery": [{"name": "A", "position": [0, 0, 0]}]})",
       "$.scenery[0].model", "missing required key"},
  };
  // The last case shows two more things: a colour may be given as a number, since 1 passes, and an
  // error inside a list carries its index, as in $.scenery[0].model.
  for (const Case& c : cases) {
    try {
      // The text is parsed from memory. The file name serves only to label errors, so no Map9 has
      // to exist.
      MapTemplate::FromData(engine::ParseJsonText("Maps/Map9.json", c.json).Root(), "Maps/Map9", *data.teams,
                            world.Get<engine::render::MaterialLibrary>());
      ADD_FAILURE() << c.json;
    } catch (const engine::DataError& error) {
      EXPECT_EQ(error.path(), c.path);
      EXPECT_THAT(error.problem(), ::testing::HasSubstr(c.problem));
    }
  }
}

TEST(ResourcesManagerOffsets, PitchColourOffsets) {
  struct Case {
    TeamColor color;
    glm::vec2 offset;
  };
  // The offsets are compared exactly, which works because they are fixed constants and not
  // calculated. Default and Green share the zero offset.
  const Case cases[] = {{TeamColor::Default, {0.0f, 0.0f}},  {TeamColor::Blue, {0.07f, 0.0f}},
                        {TeamColor::Red, {0.33f, 0.06f}},    {TeamColor::Green, {0.0f, 0.0f}},
                        {TeamColor::Yellow, {0.37f, 0.03f}}, {TeamColor::Purple, {0.16f, 0.0f}},
                        {TeamColor::Orange, {0.36f, 0.0f}}};
  for (const Case& c : cases) EXPECT_EQ(ResourcesManager::GetOffset(c.color), c.offset) << static_cast<int>(c.color);
  try {
    // Lies outside the seven colours listed above, so it must throw and not fall back to the zero
    // offset.
    ResourcesManager::GetOffset(static_cast<TeamColor>(7));
    ADD_FAILURE();
  } catch (const engine::ArgumentOutOfRange& error) {
    EXPECT_EQ(error.argument(), "teamColor");
  }
}

// The base fixture is complete before these members are initialised, so Manager can already use
// the world and the data. The library is a member too, so it lives as long as the test that plays
// its effects.
struct EffectsTest : MapsTest {
  ResourcesManager& manager = Manager(1);
  EffectLibrary effects = EffectLibrary::FromData(engine::LoadJsonFile(kData / "effects.json").Root(),
                                                  world.Get<engine::render::MaterialLibrary>());
  EffectsTest() { manager.RegisterEffects(effects); }
};

TEST_F(EffectsTest, ShippedEffectsAreThereByTheirNames) {
  EXPECT_TRUE(manager.FXDictionary.contains("Confetti"));
  EXPECT_TRUE(manager.FXDictionary.contains("ballPickUp"));
}

// A copy goes through its whole life here: placed, scaled, returned to the pool when its time is
// up and then handed out again with none of its old parent or scale.
TEST_F(EffectsTest, PlayFxPlacesScalesAndRemovesTheCopyAfterItsLifetime) {
  engine::GameObject& parent = world.CreateObject("Holder");
  parent.transform().SetPosition(glm::vec3(1, 0, 0));
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  engine::GameObject* fx = manager.PlayFx("ballPickUp", glm::vec3(3, 2, 1), turned, &parent, 0.5f, 2.0f);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->parent(), &parent);
  // The parent stands at (1, 0, 0), so the requested point is a world position. Taken as local, it
  // would have ended up at (4, 2, 1).
  EXPECT_NEAR(glm::distance(fx->transform().position(), glm::vec3(3, 2, 1)), 0.0f, 1e-5f);
  // A quaternion and its negative describe the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_NEAR(glm::abs(glm::dot(fx->transform().rotation(), turned)), 1.0f, 1e-5f);
  EXPECT_EQ(fx->transform().localScale(), glm::vec3(2.0f));
  // The lifetime is 0.5 s: after 0.4 s the effect is still active, and after 0.4 + 0.2 = 0.6 s it
  // is gone.
  h.StepSeconds(0.4f);
  EXPECT_TRUE(fx->activeInHierarchy());
  h.StepSeconds(0.2f);
  // Back in its pool: inactive at the top level, and the next effect of that name reuses it at
  // its template scale.
  EXPECT_FALSE(fx->activeInHierarchy());
  EXPECT_EQ(fx->parent(), nullptr);
  std::vector<engine::GameObject*> again;
  // The pool may hold several copies and need not hand out this one first. No frame passes between
  // the plays, so all eight are in use at once and the old copy has to be among them.
  for (int i = 0; i < 8; ++i) again.push_back(manager.PlayFx("ballPickUp", glm::vec3(0), std::nullopt, nullptr, 1.0f));
  EXPECT_NE(std::find(again.begin(), again.end(), fx), again.end());
  // The first play had scale 2, which must not carry over to a play that asks for no scale.
  EXPECT_EQ(fx->transform().localScale(), glm::vec3(1.0f));
}

// At a quarter of normal speed the one-second lifetime takes four real seconds. After 3.0 + 1.5 =
// 4.5 s, 1.125 s of game time have passed and the effect is gone.
TEST_F(EffectsTest, TheLifetimeRunsInScaledTime) {
  engine::GameObject* fx = manager.PlayFx("ballPickUp", glm::vec3(0), std::nullopt, nullptr, 1.0f);
  world.time().SetTimeScale(0.25f);
  h.StepSeconds(3.0f);  // 0.75 s of game time
  EXPECT_TRUE(fx->activeInHierarchy());
  h.StepSeconds(1.5f);
  EXPECT_FALSE(fx->activeInHierarchy());
}

// A lifetime of 0 means no removal at all, so the caller has to get rid of the effect. A name that
// is not in the dictionary throws and does not return null.
TEST_F(EffectsTest, ANonPositiveLifetimeKeepsTheEffectAndAnUnknownNameFails) {
  engine::Ref<engine::GameObject> kept(manager.PlayFx("Confetti", glm::vec3(0), std::nullopt, nullptr, 0.0f));
  h.StepSeconds(30.0f);
  EXPECT_TRUE(kept);
  EXPECT_EQ(kept->parent(), nullptr);
  EXPECT_THROW(manager.PlayFx("Fireworks"), engine::MissingKey);
}

// A colour with its own kit gives no warning. Once Orange is erased, the lookup still returns a
// usable kit but logs which colour was missing.
TEST_F(EffectsTest, KitForFallsBackToTheNeutralKitWithAWarning) {
  manager.TeamColorDictionary = data.teamColors.colors;
  manager.neutralKit = data.teamColors.neutral;
  EXPECT_EQ(manager.KitFor(TeamColor::Red).primaryColor->name, "KitRedPrimary");
  EXPECT_FALSE(logs.Contains("neutral kit"));
  manager.TeamColorDictionary.erase(TeamColor::Orange);
  EXPECT_EQ(manager.KitFor(TeamColor::Orange).primaryColor->name, "KitNeutralPrimary");
  EXPECT_TRUE(logs.Contains("no kit for the colour Orange", engine::LogLevel::Warn));
}

}  // namespace
}  // namespace Korvath
