/*
 * Exercises the key-value store from the outside: typed reads and writes, deletion, refusal of
 * NaN, checkpointing and directories that cannot be written. The persistence tests write through
 * one store object, let its scope end to close it, and open the same directory again, so the
 * values they read have come from disk. A temporary directory holds the files, and a captured log
 * shows whether warnings or errors were reported. Some tests also look at the files directly or
 * query the database through a separate connection, which checks the saved format apart from the
 * store's own getters.
 */
#include "engine/store/key_value_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/error.h"
#include "store_test_support.h"

namespace engine::store {
namespace {

using namespace std::string_literals;
using testing::CapturedLog;
using testing::QuerySql;
using testing::ReadBytes;
using testing::TempDir;

namespace fs = std::filesystem;

// Keys the game could plausibly build from player input: quotes, SQL punctuation, empty, UTF-8, NUL.
const std::vector<std::string> kAwkwardKeys = {
    "", "plain", "it's", "say \"hi\"", "a;b; DROP TABLE kv; --", "ключ-ニンジャ", "nul\0inside"s, " padded ",
};

// Writes 5 ints, 7 floats, 6 strings and 8 awkward keys, 26 entries in all, then reads them back
// through a second store object.
TEST(KeyValueStore, ValuesOfEveryTypeSurviveReopen) {
  TempDir dir;
  const std::vector<std::int32_t> ints = {0, -1, 42, std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max()};
  const float inf = std::numeric_limits<float>::infinity();
  // These are the edges of the float range: negative zero, the largest finite value, the smallest
  // normal value with its sign flipped, a subnormal and both infinities. 1e-45f rounds to the
  // smallest positive subnormal, so any flush to zero on the way would show up.
  const std::vector<float> floats = {0.1f, -0.0f, 3.4028235e38f, -FLT_MIN, 1e-45f, inf, -inf};
  const std::vector<std::string> strings = {"",          "x",          "'); DELETE FROM kv; --",
                                            "ünïcødé ✓", "nul\0byte"s, std::string(200'000, 'z')};
  {
    CapturedLog log;
    auto store = KeyValueStore::Open(dir.path(), log);
    EXPECT_TRUE(store->movedAside().empty());
    for (std::size_t i = 0; i < ints.size(); ++i) ASSERT_TRUE(store->SetInt("i" + std::to_string(i), ints[i]));
    for (std::size_t i = 0; i < floats.size(); ++i) {
      // Write +0 first so that a later -0 must not be mistaken for "unchanged".
      ASSERT_TRUE(store->SetFloat("f" + std::to_string(i), 0.0f));
      ASSERT_TRUE(store->SetFloat("f" + std::to_string(i), floats[i]));
    }
    for (std::size_t i = 0; i < strings.size(); ++i) ASSERT_TRUE(store->SetString("s" + std::to_string(i), strings[i]));
    for (std::size_t i = 0; i < kAwkwardKeys.size(); ++i) {
      ASSERT_TRUE(store->SetInt(kAwkwardKeys[i], static_cast<std::int32_t>(i) + 100));
    }
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warn), 0);
  }
  CapturedLog log;
  auto store = KeyValueStore::Open(dir.path(), log);
  EXPECT_EQ(store->size(), ints.size() + floats.size() + strings.size() + kAwkwardKeys.size());
  // The default of 7 is not among the stored ints, so a lost key cannot pass for a stored value.
  for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store->GetInt("i" + std::to_string(i), 7), ints[i]);
  for (std::size_t i = 0; i < floats.size(); ++i) {
    const float loaded = store->GetFloat("f" + std::to_string(i), 7.0f);
    // Bits are compared because -0.0f == 0.0f is true, so an ordinary comparison would miss a lost
    // sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(loaded), std::bit_cast<std::uint32_t>(floats[i])) << floats[i];
  }
  for (std::size_t i = 0; i < strings.size(); ++i) {
    EXPECT_EQ(store->GetString("s" + std::to_string(i), "default"), strings[i]) << i;
  }
  for (std::size_t i = 0; i < kAwkwardKeys.size(); ++i) {
    EXPECT_EQ(store->GetInt(kAwkwardKeys[i]), static_cast<std::int32_t>(i) + 100) << kAwkwardKeys[i];
  }
  EXPECT_FALSE(store->HasKey("nul")) << "a key must not be cut at an embedded NUL";
  EXPECT_EQ(store->TypeOf("i0"), ValueType::Int);
  EXPECT_EQ(store->TypeOf("f0"), ValueType::Float);
  EXPECT_EQ(store->TypeOf("s0"), ValueType::String);
  EXPECT_EQ(store->TypeOf("missing"), std::nullopt);

  // The file itself is what the save format promises: write-ahead logging, typed rows, one table.
  const fs::path file = dir / "store.db";
  EXPECT_EQ(QuerySql(file, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  // Ordering by key gives f0, i1, s1, which is why the expected rows run float, int, string.
  // Asking for typeof(value) as well shows that the SQLite storage class agrees with the type
  // column.
  EXPECT_EQ(QuerySql(file, "SELECT type || ':' || typeof(value) FROM kv WHERE key IN ('i1', 'f0', 's1') ORDER BY key"),
            (std::vector<std::string>{"float:real", "int:integer", "string:text"}));
}

TEST(KeyValueStore, GetOfAnotherTypeReturnsTheDefaultAndSetReplacesTheType) {
  TempDir dir;
  CapturedLog log;
  {
    auto store = KeyValueStore::Open(dir.path(), log);
    ASSERT_TRUE(store->SetInt("level", 3));
    ASSERT_TRUE(store->SetFloat("volume", 0.5f));
    ASSERT_TRUE(store->SetString("name", "Kuro"));
    // The same key is set first as an int and then as a string. The second set must replace the
    // row, so the final count is 4: level, volume, name and changes.
    ASSERT_TRUE(store->SetInt("changes", 1));
    ASSERT_TRUE(store->SetString("changes", "now text"));
  }
  auto store = KeyValueStore::Open(dir.path(), log);
  EXPECT_EQ(store->GetFloat("level", 9.5f), 9.5f);
  EXPECT_EQ(store->GetString("level", "none"), "none");
  EXPECT_EQ(store->GetInt("volume", -4), -4);
  EXPECT_EQ(store->GetString("volume", "none"), "none");
  EXPECT_EQ(store->GetInt("name", -4), -4);
  EXPECT_EQ(store->GetFloat("name", 9.5f), 9.5f);
  // The earlier int must not come back after the type change, so this read gets its default.
  EXPECT_EQ(store->GetInt("changes", -4), -4);
  EXPECT_EQ(store->GetString("changes"), "now text");
  EXPECT_EQ(store->TypeOf("changes"), ValueType::String);
  EXPECT_EQ(store->GetInt("absent", 11), 11);
  EXPECT_EQ(store->size(), 4u);
}

TEST(KeyValueStore, DeletesArePersisted) {
  TempDir dir;
  CapturedLog log;
  {
    auto store = KeyValueStore::Open(dir.path(), log);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(store->SetInt("k" + std::to_string(i), i));
    ASSERT_TRUE(store->DeleteKey("k1"));
    // Deleting a key that was never set counts as success and changes nothing: five keys less k1
    // leaves four.
    ASSERT_TRUE(store->DeleteKey("never-set"));
    EXPECT_FALSE(store->HasKey("k1"));
    EXPECT_EQ(store->size(), 4u);
  }
  {
    auto store = KeyValueStore::Open(dir.path(), log);
    EXPECT_FALSE(store->HasKey("k1"));
    EXPECT_EQ(store->GetInt("k1", -1), -1);
    EXPECT_EQ(store->GetInt("k4"), 4);
    EXPECT_EQ(store->size(), 4u);
    // The set after DeleteAll checks that the emptied store still accepts writes. The next open
    // must find that one key and none of the old ones.
    ASSERT_TRUE(store->DeleteAll());
    EXPECT_EQ(store->size(), 0u);
    ASSERT_TRUE(store->SetInt("after", 1));
  }
  auto store = KeyValueStore::Open(dir.path(), log);
  EXPECT_EQ(store->size(), 1u);
  EXPECT_EQ(store->GetInt("after"), 1);
  EXPECT_EQ(log.CountAtLeast(LogLevel::Warn), 0);
}

TEST(KeyValueStore, NanIsRefusedAndTheOldValueKept) {
  TempDir dir;
  CapturedLog log;
  {
    auto store = KeyValueStore::Open(dir.path(), log);
    ASSERT_TRUE(store->SetFloat("sensitivity", 1.25f));
    // A refused set has to leave both the value in memory and the saved row alone, so 1.25 is
    // checked now and again after reopening. The other NaN goes to an unused key, which must not
    // come into being.
    EXPECT_FALSE(store->SetFloat("sensitivity", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(store->SetFloat("fresh", -std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(log.Has(LogLevel::Error, {"NaN", "'sensitivity'"}));
    EXPECT_EQ(store->GetFloat("sensitivity"), 1.25f);
    EXPECT_FALSE(store->HasKey("fresh"));
  }
  auto store = KeyValueStore::Open(dir.path(), log);
  EXPECT_EQ(store->GetFloat("sensitivity"), 1.25f);
  EXPECT_FALSE(store->HasKey("fresh"));
}

TEST(KeyValueStore, ForceSaveLeavesEverythingInStoreDbAlone) {
  TempDir dir;
  TempDir copy;
  CapturedLog log;
  auto store = KeyValueStore::Open(dir.path(), log);
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(store->SetString("k" + std::to_string(i), std::string(500, 'a' + i % 26)));
  // Without data in the log at this point, the zero size after ForceSave would prove nothing.
  ASSERT_GT(fs::file_size(dir / "store.db-wal"), 0u) << "sets are expected to go to the write-ahead log first";
  ASSERT_TRUE(store->ForceSave());
  // A size of zero shows that the log was truncated, not merely copied into the database.
  EXPECT_EQ(fs::file_size(dir / "store.db-wal"), 0u);
  // Only store.db, without its log, as a backup or a power cut would leave it.
  fs::copy_file(dir / "store.db", copy / "store.db");
  auto restored = KeyValueStore::Open(copy.path(), log);
  EXPECT_TRUE(restored->movedAside().empty());
  EXPECT_EQ(restored->size(), 50u);
  // The last value written is for i = 49, and 49 % 26 = 23, so it is 500 copies of 'x'.
  EXPECT_EQ(restored->GetString("k49"), std::string(500, 'a' + 49 % 26));
}

TEST(KeyValueStore, OpenCreatesMissingDirectoriesAndRefusesAFileInTheirPlace) {
  TempDir dir;
  CapturedLog log;
  auto store = KeyValueStore::Open(dir / "a/b/c", log);
  EXPECT_TRUE(store->SetInt("x", 1));
  EXPECT_TRUE(fs::exists(dir / "a/b/c/store.db"));

  testing::WriteBytes(dir / "plain-file", "not a directory");
  try {
    // A regular file stands where the save directory should be. Open must throw with that path in
    // the message, and the file's bytes are checked afterwards.
    KeyValueStore::Open(dir / "plain-file", log);
    FAIL() << "expected GameError";
  } catch (const GameError& error) {
    EXPECT_NE(std::string(error.what()).find((dir / "plain-file").string()), std::string::npos) << error.what();
  }
  EXPECT_EQ(ReadBytes(dir / "plain-file"), "not a directory");
}

// Permissions do not stop root, so these cases only mean something for an ordinary user.
class ReadOnlyDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip raised in SetUp also keeps the test body from running, so the permission checks do
    // not fail for root.
    if (geteuid() == 0) GTEST_SKIP() << "running as root: permissions are not enforced";
  }
  // Mode 0555 still allows listing and reading, but no entry can be created, renamed or removed in
  // the directory. The mode of the files inside is unchanged.
  static void MakeReadOnly(const fs::path& path) { ASSERT_EQ(chmod(path.c_str(), 0555), 0); }
  static void MakeWritable(const fs::path& path) { ASSERT_EQ(chmod(path.c_str(), 0755), 0); }
  TempDir dir;
  CapturedLog log;
};

TEST_F(ReadOnlyDirectory, StoreOpensForReadingAndWritesFail) {
  {
    auto store = KeyValueStore::Open(dir.path(), log);
    ASSERT_TRUE(store->SetInt("coins", 120));
    ASSERT_TRUE(store->SetString("name", "Kuro"));
  }
  // The first store is already closed, so this list shows the directory at rest. It is compared
  // again after the read-only session to show that no files were added or removed.
  const std::vector<std::string> namesBefore = testing::ListNames(dir.path());
  MakeReadOnly(dir.path());
  {
    auto store = KeyValueStore::Open(dir.path(), log);
    EXPECT_TRUE(store->readOnly());
    EXPECT_TRUE(log.Has(LogLevel::Warn, {(dir / "store.db").string(), "read-only"}));
    EXPECT_EQ(store->GetInt("coins"), 120);
    // A failed write must not leave its value in memory either: coins stays 120 and the count
    // stays 2 through the checks below.
    EXPECT_FALSE(store->SetInt("coins", 121));
    EXPECT_TRUE(log.Has(LogLevel::Error, {"'coins'", (dir / "store.db").string()}));
    EXPECT_FALSE(store->SetString("new", "value"));
    EXPECT_FALSE(store->DeleteKey("name"));
    EXPECT_FALSE(store->DeleteAll());
    EXPECT_EQ(store->GetInt("coins"), 120);
    EXPECT_EQ(store->GetString("name"), "Kuro");
    EXPECT_FALSE(store->HasKey("new"));
    EXPECT_EQ(store->size(), 2u);
  }
  EXPECT_EQ(testing::ListNames(dir.path()), namesBefore);
  MakeWritable(dir.path());
  // With write permission back, the same directory opens as a normal store, so being read-only was
  // not recorded in the save.
  auto store = KeyValueStore::Open(dir.path(), log);
  EXPECT_FALSE(store->readOnly());
  EXPECT_EQ(store->GetInt("coins"), 120);
  EXPECT_EQ(store->size(), 2u);
}

TEST_F(ReadOnlyDirectory, NoStoreOrABrokenOneCannotBeReplacedSoOpenThrows) {
  const fs::path empty = dir / "empty";
  const fs::path broken = dir / "broken";
  fs::create_directories(empty);
  fs::create_directories(broken);
  testing::WriteBytes(broken / "store.db", "garbage, but someone's garbage");
  MakeReadOnly(empty);
  MakeReadOnly(broken);
  // One directory has no store to read and the other has one that cannot be renamed out of the
  // way. Neither can receive a new database, so Open has to throw, and the checks after the loop
  // confirm that both are unchanged.
  for (const fs::path& saveDir : {empty, broken}) {
    try {
      KeyValueStore::Open(saveDir, log);
      ADD_FAILURE() << "expected GameError for " << saveDir;
    } catch (const GameError& error) {
      EXPECT_NE(std::string(error.what()).find((saveDir / "store.db").string()), std::string::npos) << error.what();
    }
  }
  EXPECT_TRUE(testing::ListNames(empty).empty());
  EXPECT_EQ(testing::ListNames(broken), std::vector<std::string>{"store.db"});
  EXPECT_EQ(ReadBytes(broken / "store.db"), "garbage, but someone's garbage");
}

}  // namespace
}  // namespace engine::store
