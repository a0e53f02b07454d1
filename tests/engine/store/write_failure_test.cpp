// A full disk, simulated with the file size limit (which, unlike permissions, also binds root):
// every kind of write must report failure and leave memory equal to what the file holds.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <map>
#include <string>

#include "engine/store/key_value_store.h"
#include "store_test_support.h"

namespace engine::store {
namespace {

using testing::CapturedLog;
using testing::TempDir;

namespace fs = std::filesystem;

/// Every key and value, written out, for comparing whole stores.
std::map<std::string, std::string> Contents(const KeyValueStore& store, const std::vector<std::string>& keys) {
  std::map<std::string, std::string> contents;
  for (const std::string& key : keys) {
    const std::optional<ValueType> type = store.TypeOf(key);
    if (!type) continue;
    switch (*type) {
      case ValueType::Int:
        contents[key] = "int " + std::to_string(store.GetInt(key));
        break;
      case ValueType::Float:
        contents[key] = "float " + std::to_string(store.GetFloat(key));
        break;
      case ValueType::String:
        contents[key] = "string " + store.GetString(key);
        break;
    }
  }
  return contents;
}

/// Caps the size any file of this process may grow to; restores the old cap when destroyed.
class FileSizeCap {
 public:
  explicit FileSizeCap(rlim_t bytes) {
    _oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // Fail the write with EFBIG instead of killing us.
    getrlimit(RLIMIT_FSIZE, &_old);
    rlimit capped = _old;
    capped.rlim_cur = bytes;
    _ok = setrlimit(RLIMIT_FSIZE, &capped) == 0;
  }
  ~FileSizeCap() {
    setrlimit(RLIMIT_FSIZE, &_old);
    std::signal(SIGXFSZ, _oldHandler);
  }
  FileSizeCap(const FileSizeCap&) = delete;
  FileSizeCap& operator=(const FileSizeCap&) = delete;
  bool ok() const { return _ok; }

 private:
  rlimit _old{};
  void (*_oldHandler)(int) = nullptr;
  bool _ok = false;
};

struct FailedWrite {
  const char* name;
  const char* key;  ///< The key the error must name (empty for DeleteAll).
  std::function<bool(KeyValueStore&)> write;
};

TEST(KeyValueStoreWriteFailure, EveryWriteReportsFailureAndMemoryMatchesTheFile) {
  const std::vector<FailedWrite> cases = {
      {"replace an int", "coins", [](KeyValueStore& s) { return s.SetInt("coins", 999); }},
      {"add an int", "brand-new", [](KeyValueStore& s) { return s.SetInt("brand-new", 1); }},
      {"replace a float", "volume", [](KeyValueStore& s) { return s.SetFloat("volume", 0.9f); }},
      {"change a type", "coins", [](KeyValueStore& s) { return s.SetString("coins", "many"); }},
      {"large string", "name", [](KeyValueStore& s) { return s.SetString("name", std::string(100'000, 'n')); }},
      {"delete a key", "volume", [](KeyValueStore& s) { return s.DeleteKey("volume"); }},
      {"delete all", "", [](KeyValueStore& s) { return s.DeleteAll(); }},
  };
  const std::vector<std::string> keys = {"coins", "brand-new", "volume", "name"};
  for (const FailedWrite& failure : cases) {
    SCOPED_TRACE(failure.name);
    TempDir dir;
    CapturedLog log;
    auto store = KeyValueStore::Open(dir.path(), log);
    ASSERT_TRUE(store->SetInt("coins", 120));
    ASSERT_TRUE(store->SetFloat("volume", 0.5f));
    ASSERT_TRUE(store->SetString("name", "Kuro"));
    const auto before = Contents(*store, keys);
    {
      // No file may grow any more: the next log frame cannot be appended.
      FileSizeCap cap(fs::file_size(dir / "store.db-wal"));
      ASSERT_TRUE(cap.ok());
      EXPECT_FALSE(failure.write(*store));
    }
    EXPECT_TRUE(log.Has(LogLevel::Error, {(dir / "store.db").string(), failure.key}));
    EXPECT_EQ(Contents(*store, keys), before);
    // The store keeps working once there is room again, and the file never saw the failed write.
    EXPECT_TRUE(store->SetInt("later", 5));
    store.reset();
    auto reopened = KeyValueStore::Open(dir.path(), log);
    EXPECT_EQ(Contents(*reopened, keys), before);
    EXPECT_EQ(reopened->GetInt("later"), 5);
  }
}

}  // namespace
}  // namespace engine::store
