/*
 * Drives a DataManager and checks the level, pseudo and character choices it keeps, both through
 * its own getters and in the key-value store beneath it. The fixture builds a World on a temporary
 * save directory, and a relaunch swaps the World while the directory stays, so whatever is read
 * afterwards has come from disk. Saves are counted through the manager's save event. The tests
 * cover defaults, level limits, key names, unlocking and the moments that trigger a save.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/store/save_store.h"
#include "engine/testing/harness.h"
#include "engine/testing/temp_dir.h"
#include "game/core/level_store.h"
#include "game/core/registry.h"
#include "game/match/data_manager.h"

namespace Korvath {
namespace {

/// A World whose save store lives in a temporary directory, with the progress store on it.
/// Relaunch() ends the World (quit included) and starts a new one on the same directory.
class ProgressStore : public ::testing::Test {
 protected:
  ProgressStore() { Launch(); }

  // The save store is opened before the DataManager is created, so the component never meets a
  // closed one.
  void Launch() {
    harness = std::make_unique<engine::testing::Harness>();
    world().Get<engine::store::SaveStore>().Open(saveDir.path());
    // The World owns the component, so this pointer is dead once the harness is reset; Launch sets
    // it anew. References taken before a relaunch must not be used after it.
    store = &world().CreateObject("DataManager").AddComponent<DataManager>();
    store->onSave().Add(store, std::function<void()>([this] { ++saves; }));
  }
  void Relaunch() {
    world().Quit();
    // Without the reset, the assignment in Launch would build the new World while the old one was
    // still alive.
    harness.reset();
    Launch();
  }

  engine::World& world() { return harness->world(); }
  engine::store::KeyValueStore& kv() { return world().Get<engine::store::SaveStore>().kv(); }
  // Tells an absent key (nullopt) from a stored zero, which a plain read with a default could not
  // do.
  std::optional<int> StoredInt(const std::string& key) {
    if (!kv().HasKey(key)) return std::nullopt;
    return kv().GetInt(key);
  }

  // Declared before the harness and so destroyed after it: the directory outlives the World that
  // saves into it.
  engine::testing::TempDir saveDir;
  std::unique_ptr<engine::testing::Harness> harness;
  DataManager* store = nullptr;
  int saves = 0;
};

TEST_F(ProgressStore, AFreshInstallReadsTheDefaultsAndStoresNothing) {
  EXPECT_EQ(store->GetLevel(), 1);
  EXPECT_EQ(store->GetPseudo(), "Player");
  EXPECT_EQ(store->GetNumCharacter(), -1);
  // Reading a default must not write it back.
  EXPECT_EQ(kv().size(), 0u);
}

TEST_F(ProgressStore, RegistersAsTheLevelStoreOfTheRegistry) {
  engine::Component* entry = world().Get<KXRegistry>().TryGet(RegistryEntry::DATAMANAGER);
  ASSERT_EQ(entry, store);
  auto* levels = dynamic_cast<LevelStore*>(entry);
  ASSERT_NE(levels, nullptr);
  // The step goes through `store` and is read through `levels`, which shows that both reach the
  // same progress.
  store->NextLevel();
  EXPECT_EQ(levels->GetLevel(), 2);
}

TEST_F(ProgressStore, LevelStepsUpAndDownAndNeverReadsBelowOne) {
  struct Case {
    std::optional<int> stored;  // LEVEL1 before the step; nullopt = absent
    int (DataManager::*step)();
    int result;
  };
  // Values below 1 count as 1 before the step: -7 goes up to 2, not -6, and 1 stays at 1 going
  // down.
  const Case cases[] = {
      {std::nullopt, &DataManager::NextLevel, 2},
      {4, &DataManager::NextLevel, 5},
      {0, &DataManager::NextLevel, 2},
      {-7, &DataManager::NextLevel, 2},
      {std::nullopt, &DataManager::PrevLevel, 1},
      {1, &DataManager::PrevLevel, 1},
      {5, &DataManager::PrevLevel, 4},
      {-3, &DataManager::PrevLevel, 1},
  };
  // Through a reference: GCC 12's UBSan misreports `this->store->*step` as a bad vptr of the fixture.
  DataManager& manager = *store;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    // Clears the result of the previous case; otherwise an absent LEVEL1 would still hold it.
    kv().DeleteAll();
    if (c.stored) kv().SetInt("LEVEL1", *c.stored);
    EXPECT_EQ(store->GetLevel(), std::max(c.stored.value_or(1), 1));
    EXPECT_EQ((manager.*c.step)(), c.result);
    EXPECT_EQ(StoredInt("LEVEL1"), c.result);
    EXPECT_EQ(store->GetLevel(), c.result);
  }
}

TEST_F(ProgressStore, ValuesLiveUnderTheirVersionedKeysAndSurviveARelaunch) {
  store->NextLevel();
  store->NextLevel();
  store->SetPseudo("Hanzo");
  store->SetNumCharacter(4);
  store->UnlockNumCharacter(12);
  EXPECT_EQ(StoredInt("LEVEL1"), 3);
  EXPECT_EQ(kv().GetString("PSEUDO1"), "Hanzo");
  EXPECT_EQ(StoredInt("NUMCHARACTER1"), 4);
  // The key is the name, the character's number and a closing 1, so character 12 gives
  // NUMCHARACTER121, while the chosen character sits under NUMCHARACTER1.
  EXPECT_EQ(StoredInt("NUMCHARACTER121"), 1);

  Relaunch();
  EXPECT_EQ(store->GetLevel(), 3);
  EXPECT_EQ(store->GetPseudo(), "Hanzo");
  EXPECT_EQ(store->GetNumCharacter(), 4);
  EXPECT_TRUE(store->IsUnlockNumCharacter(12));
}

TEST_F(ProgressStore, CharacterZeroIsAlwaysUnlockedAndAskingUnlocksItAsASideEffect) {
  // Asking about character 3 is what writes the unlock of character 0, checked on the next line;
  // character 3 itself stays absent.
  EXPECT_FALSE(store->IsUnlockNumCharacter(3));
  EXPECT_EQ(StoredInt("NUMCHARACTER01"), 1);
  EXPECT_EQ(StoredInt("NUMCHARACTER31"), std::nullopt);
  EXPECT_TRUE(store->IsUnlockNumCharacter(0));

  // Only a stored 1 counts as unlocked.
  kv().SetInt("NUMCHARACTER31", 2);
  EXPECT_FALSE(store->IsUnlockNumCharacter(3));
  store->UnlockNumCharacter(3);
  EXPECT_TRUE(store->IsUnlockNumCharacter(3));
}

TEST_F(ProgressStore, SavesWhenPausedAndWhenQuittingButNotWhenResumed) {
  world().Pause(false);
  EXPECT_EQ(saves, 0);
  world().Pause(true);
  EXPECT_EQ(saves, 1);
  world().Quit();
  EXPECT_EQ(saves, 2);
  EXPECT_TRUE(store->isQuitting);
}

}  // namespace
}  // namespace Korvath
