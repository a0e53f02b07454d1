// Files at store.db that are not a save store: each is moved aside intact and a fresh store starts.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "engine/core/error.h"
#include "engine/store/key_value_store.h"
#include "engine/store/move_aside.h"
#include "store_test_support.h"

namespace engine::store {
namespace {

using testing::CapturedLog;
using testing::ReadBytes;
using testing::RunSql;
using testing::TempDir;
using testing::WriteBytes;

namespace fs = std::filesystem;

const std::string kSchema =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN ('int','float','string')), "
    "value NOT NULL);";

/// A real save store with enough rows to span many pages, with everything folded into store.db.
void MakeBigStore(const fs::path& file) {
  // The recursive query counts i from 0 to 399, giving 400 rows with 200-character values, about
  // 80 KB of text. RunSql is called without keepWal, so closing its only connection checkpoints
  // the log into the main file. The cases that read or cut this file afterwards depend on that.
  RunSql(file, "PRAGMA journal_mode=WAL;" + kSchema +
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 399) "
                   "INSERT INTO kv SELECT 'key' || i, 'string', printf('%.200c', 'x') FROM n;");
}

// The bytes are the same on each run, so a failure can be repeated. They start with 13 and then
// 7932 % 251 = 151, stay within 0 to 250, and repeat after 251 bytes because 251 is prime.
std::string Garbage(std::size_t size) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251);
  return bytes;
}

// A builder may also leave companion files beside the database. It reports trouble through ASSERT
// macros, which return only from the builder itself, so the caller has to check for a fatal
// failure before going on.
struct CorruptCase {
  const char* name;
  std::function<void(const fs::path& file)> make;  ///< Builds what lies at `file` (= <dir>/store.db).
};

const std::vector<CorruptCase>& Cases() {
  static const std::vector<CorruptCase> cases = {
      {"garbage bytes", [](const fs::path& file) { WriteBytes(file, Garbage(3000)); }},
      {"garbage after the SQLite magic",
       [](const fs::path& file) { WriteBytes(file, std::string("SQLite format 3\0", 16) + Garbage(4080)); }},
      {"truncated store",
       [](const fs::path& file) {
         // The whole store is read into memory before it is rewritten, since WriteBytes truncates
         // the file it opens. Half the length keeps a valid header that promises more pages than
         // the file holds.
         MakeBigStore(file);
         const std::string bytes = ReadBytes(file);
         WriteBytes(file, bytes.substr(0, bytes.size() / 2));
       }},
      {"cut inside the header",
       [](const fs::path& file) {
         MakeBigStore(file);
         // An SQLite header is 100 bytes long. Sixty bytes keep the 16-byte magic string, so
         // looking at the magic alone would not reveal the damage.
         WriteBytes(file, ReadBytes(file).substr(0, 60));
       }},
      {"a directory named store.db",
       [](const fs::path& file) {
         fs::create_directories(file);
         // The file inside lets the snapshot prove that a directory is moved with its contents.
         WriteBytes(file / "inside.txt", "keep me");
       }},
      {"kv table of another shape",
       [](const fs::path& file) {
         RunSql(file, "CREATE TABLE kv(key TEXT PRIMARY KEY, value); INSERT INTO kv VALUES('a', 1);");
       }},
      {"database without a kv table",
       [](const fs::path& file) { RunSql(file, "CREATE TABLE scores(a); INSERT INTO scores VALUES(1);"); }},
      {"another database with a live write-ahead log",
       [](const fs::path& file) {
         // The final true keeps the log from being checkpointed on close, so committed data still
         // lives in the "-wal" file. The next line makes sure of that; otherwise the case would
         // not test moving a log along with its database.
         RunSql(file, "PRAGMA journal_mode=WAL; CREATE TABLE kv(key, value); INSERT INTO kv VALUES('a', 1);", true);
         ASSERT_GT(fs::file_size(WithSuffix(file, "-wal")), 0u);
       }},
      {"damaged index page that only the quick check finds",
       [](const fs::path& file) {
         MakeBigStore(file);
         // SQLite creates this automatic index for the TEXT primary key. Damaging one of its leaf
         // pages leaves the table's own pages intact, so a plain scan of the rows still succeeds.
         const std::vector<std::string> page = testing::QuerySql(
             file, "SELECT pageno FROM dbstat WHERE name = 'sqlite_autoindex_kv_1' AND pagetype = 'leaf' LIMIT 1");
         ASSERT_EQ(page.size(), 1u);
         std::string bytes = ReadBytes(file);
         // SQLite numbers pages from 1, so with 4096-byte pages, page 5 would start at (5 - 1) *
         // 4096 = 16384. Sixteen bytes of 0xff cover the page's b-tree header, and the file length
         // stays the same.
         bytes.replace((std::stoul(page[0]) - 1) * 4096, 16, std::string(16, '\xff'));
         WriteBytes(file, bytes);
         // Every row still reads as the store reads them, so only the quick check can tell.
         ASSERT_EQ(testing::QuerySql(file, "SELECT key, type, value FROM kv").size(), 400u);
         ASSERT_NE(testing::QuerySql(file, "PRAGMA quick_check"), std::vector<std::string>{"ok"});
       }},
      {"write-ahead log without its database",
       [](const fs::path& file) {
         RunSql(file, "PRAGMA journal_mode=WAL;" + kSchema + "INSERT INTO kv VALUES('a', 'int', 1);", true);
         // The log has to be kept on close, or there would be nothing left once the database is
         // removed.
         fs::remove(file);
       }},
      {"rollback journal without its database",
       [](const fs::path& file) { WriteBytes(WithSuffix(file, "-journal"), Garbage(1024)); }},
      {"empty file with a write-ahead log",
       [](const fs::path& file) {
         RunSql(file, "PRAGMA journal_mode=WAL;" + kSchema + "INSERT INTO kv VALUES('a', 'int', 1);", true);
         // This truncates only the database and leaves its log in place. An empty file with no log
         // is a different case, which must be reused where it lies.
         WriteBytes(file, "");
       }},
  };
  return cases;
}

/// Bytes of every file (recursively) that belongs to `file`, keyed by suffix plus inner path.
std::map<std::string, std::string> Snapshot(const fs::path& file) {
  std::map<std::string, std::string> files;
  // The "-shm" file is left out because it is only a shared index that SQLite rebuilds from the
  // log, so its bytes are not save data.
  for (std::string_view suffix : {"", "-wal", "-journal"}) {
    const fs::path path = WithSuffix(file, suffix);
    if (fs::is_regular_file(path)) files[std::string(suffix)] = ReadBytes(path);
    if (fs::is_directory(path)) {
      for (const auto& entry : fs::recursive_directory_iterator(path)) {
        // The leading slash keeps inner paths apart from suffix keys: "inside.txt" in a directory
        // becomes "/inside.txt", while a log stays "-wal".
        if (entry.is_regular_file()) files["/" + fs::relative(entry.path(), path).string()] = ReadBytes(entry.path());
      }
    }
  }
  return files;
}

// Looks up the names found in `like` at the new location, so the result can be compared directly
// with the earlier snapshot. A lost file becomes "<missing>" and makes that comparison fail; extra
// files at the new location are not noticed.
std::map<std::string, std::string> SnapshotMoved(const fs::path& moved,
                                                 const std::map<std::string, std::string>& like) {
  std::map<std::string, std::string> files;
  for (const auto& [name, bytes] : like) {
    // The slash is cut off before joining, because appending an absolute path would replace
    // `moved` altogether. "/inside.txt" becomes moved/inside.txt, and "-wal" is added to the moved
    // name.
    const fs::path path = name.starts_with("/") ? moved / name.substr(1) : WithSuffix(moved, name);
    files[name] = fs::is_regular_file(path) ? ReadBytes(path) : "<missing>";
  }
  return files;
}

TEST(CorruptStore, EachKindIsMovedAsideIntactAndAFreshStoreStarts) {
  for (const CorruptCase& corrupt : Cases()) {
    SCOPED_TRACE(corrupt.name);
    TempDir dir;
    const fs::path file = dir / "store.db";
    corrupt.make(file);
    // An ASSERT that fails inside the builder does not stop this test, so without this check the
    // store would be opened on a half-built case.
    if (::testing::Test::HasFatalFailure()) return;
    // The snapshot has to be taken before Open, which renames these files and puts a new store at
    // the same path.
    const auto original = Snapshot(file);
    ASSERT_FALSE(original.empty());

    CapturedLog log;
    {
      auto store = KeyValueStore::Open(dir.path(), log);
      const fs::path moved = store->movedAside();
      ASSERT_FALSE(moved.empty());
      EXPECT_EQ(moved.parent_path(), dir.path());
      EXPECT_TRUE(moved.filename().string().starts_with("store.db.corrupt-")) << moved;
      EXPECT_EQ(SnapshotMoved(moved, original), original);
      EXPECT_TRUE(log.Has(LogLevel::Warn, {file.string(), moved.string()}));
      EXPECT_EQ(store->size(), 0u);
      EXPECT_TRUE(store->SetInt("fresh", 1));
    }
    CapturedLog again;
    // The first store has been closed by the end of its scope. This second open shows that the
    // replacement is an ordinary store: nothing is moved again, no warning is logged and the new
    // value is still there.
    auto store = KeyValueStore::Open(dir.path(), again);
    EXPECT_TRUE(store->movedAside().empty());
    EXPECT_EQ(store->GetInt("fresh"), 1);
    EXPECT_EQ(again.CountAtLeast(LogLevel::Warn), 0);
  }
}

TEST(CorruptStore, ZeroLengthFileHoldsNothingSoItBecomesTheStoreInPlace) {
  TempDir dir;
  WriteBytes(dir / "store.db", "");
  CapturedLog log;
  {
    auto store = KeyValueStore::Open(dir.path(), log);
    EXPECT_TRUE(store->movedAside().empty());
    EXPECT_TRUE(store->SetString("name", "Kuro"));
  }
  auto store = KeyValueStore::Open(dir.path(), log);
  EXPECT_EQ(store->GetString("name"), "Kuro");
  EXPECT_EQ(log.CountAtLeast(LogLevel::Warn), 0);
  // The store is still open here, which is why its log and shared-memory files are listed beside
  // it.
  EXPECT_EQ(testing::ListNames(dir.path()), (std::vector<std::string>{"store.db", "store.db-shm", "store.db-wal"}));
}

TEST(CorruptStore, MovingAsideTakesTheFirstFreeNameAndReplacesNothing) {
  TempDir dir;
  const fs::path file = dir / "store.db";
  WriteBytes(dir / "store.db.corrupt-100", "older 1");
  WriteBytes(dir / "store.db.corrupt-100-1-wal", "older 2");  // A companion's name is enough to skip "-1".
  WriteBytes(file, "db");
  WriteBytes(dir / "store.db-wal", "wal");
  WriteBytes(dir / "store.db-shm", "shm");

  // With stamp 100 the plain name is taken, and "-1" is ruled out by its "-wal" companion, so "-2"
  // is the first choice whose whole group of names is free.
  const fs::path moved = MoveAside(file, 100);

  EXPECT_EQ(moved, dir / "store.db.corrupt-100-2");
  EXPECT_EQ(testing::ListNames(dir.path()),
            (std::vector<std::string>{"store.db.corrupt-100", "store.db.corrupt-100-1-wal", "store.db.corrupt-100-2",
                                      "store.db.corrupt-100-2-shm", "store.db.corrupt-100-2-wal"}));
  EXPECT_EQ(ReadBytes(dir / "store.db.corrupt-100"), "older 1");
  EXPECT_EQ(ReadBytes(dir / "store.db.corrupt-100-1-wal"), "older 2");
  EXPECT_EQ(ReadBytes(moved), "db");
  EXPECT_EQ(ReadBytes(WithSuffix(moved, "-wal")), "wal");
  EXPECT_EQ(ReadBytes(WithSuffix(moved, "-shm")), "shm");
}

TEST(CorruptStore, RepeatedBadFilesWithinOneSecondAreAllKept) {
  TempDir dir;
  CapturedLog log;
  std::vector<std::string> payloads;
  for (int i = 0; i < 4; ++i) {
    payloads.push_back("bad save number " + std::to_string(i) + Garbage(500));
    // The store from the previous pass was closed at the end of the loop body, so this overwrites
    // the fresh database it left behind. The number in the payload makes the four files differ.
    WriteBytes(dir / "store.db", payloads.back());
    auto store = KeyValueStore::Open(dir.path(), log);
    ASSERT_FALSE(store->movedAside().empty());
  }
  std::vector<std::string> found;
  for (const std::string& name : testing::ListNames(dir.path())) {
    if (name.starts_with("store.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
      found.push_back(ReadBytes(dir / name));
    }
  }
  // Names come back in alphabetical order, which need not be the order of writing, so both lists
  // are sorted before they are compared.
  std::sort(found.begin(), found.end());
  std::sort(payloads.begin(), payloads.end());
  EXPECT_EQ(found, payloads);
}

TEST(CorruptStore, StoreLockedByAnotherProgramIsNotMistakenForADamagedOne) {
  TempDir dir;
  const fs::path file = dir / "store.db";
  RunSql(file, kSchema + "INSERT INTO kv VALUES('coins', 'int', 5);");  // Rollback journal: a lock blocks readers.
  const std::string bytes = ReadBytes(file);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // The exclusive transaction stays open with an uncommitted change, so Open meets a lock it
  // cannot get past. It must throw and name the file rather than move a healthy save aside.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE kv SET value = 6;", nullptr, nullptr, nullptr), SQLITE_OK);

  CapturedLog log;
  try {
    KeyValueStore::Open(dir.path(), log);
    ADD_FAILURE() << "expected GameError";
  } catch (const GameError& error) {
    EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
  }
  // The rollback drops the pending 6 and releases the lock. Only then can the checks below expect
  // a lone store.db with its original bytes and the value 5.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(testing::ListNames(dir.path()), std::vector<std::string>{"store.db"});
  EXPECT_EQ(ReadBytes(file), bytes);
  auto store = KeyValueStore::Open(dir.path(), log);
  EXPECT_TRUE(store->movedAside().empty());
  EXPECT_EQ(store->GetInt("coins"), 5);
}

}  // namespace
}  // namespace engine::store
