#pragma once
/// The player's saved settings and progress: a persisted key-value table ("player prefs").
///
/// One SQLite file `<save dir>/store.db` holds table kv(key, type, value). Every value is loaded
/// into memory when the store opens, so gets never touch the disk; every set or delete is its own
/// committed transaction in write-ahead-log mode, so a crash (even SIGKILL) never loses a set that
/// returned true. Use from one thread; one process owns a store directory at a time.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/sqlite_handle.h"
#include "engine/store/store_value.h"

namespace engine {
class Logger;
}

namespace engine::store {

class KeyValueStore {
 public:
  /// Opens `<directory>/store.db`, creating the directory and the file when missing. Anything at
  /// that path that is not a save store (not a database, damaged, another schema, a directory, a
  /// write-ahead log without its database) is renamed to `store.db.corrupt-<unix time>[-N]` along
  /// with its -wal/-shm/-journal files, a warning names both paths, and a fresh store starts.
  /// When the directory or file cannot be written, an existing store opens read-only (with a
  /// warning): its values load and every set or delete fails. Throws GameError naming the path
  /// when no working store can be opened. `log` must outlive the store.
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& directory, Logger& log);

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  /// The stored value, or `defaultValue` when the key is missing or holds another type.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  /// Stores `value` under `key` (any bytes, including the empty key), replacing a value of any
  /// type. Returns true once the write is committed; a set of the value already stored commits
  /// nothing and returns true. Returns false and logs an error naming the key when the write
  /// fails (disk full, read-only); the in-memory value then is what the file holds.
  bool SetInt(std::string_view key, std::int32_t value);
  /// Infinities and -0.0f round-trip exactly. NaN cannot be stored (SQLite turns it into NULL):
  /// SetFloat refuses it, logs an error naming the key and returns false.
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  /// The type stored under `key`, nullopt when it is missing.
  std::optional<ValueType> TypeOf(std::string_view key) const;
  /// Removes `key` (a missing key is not an error). False, with an error logged, when the write fails.
  bool DeleteKey(std::string_view key);
  /// Removes every key in one transaction. False, with an error logged, when the write fails.
  /// While another process holds the write lock, a write waits up to a second before failing.
  bool DeleteAll();
  /// Folds the write-ahead log into store.db (a truncating checkpoint), making every completed set
  /// durable against power loss too. False, with an error logged, when the checkpoint fails.
  bool ForceSave();

  /// Number of stored keys.
  std::size_t size() const { return _values.size(); }
  /// `<directory>/store.db`.
  const std::filesystem::path& path() const { return _path; }
  /// Where a file that was not a store was moved when this store opened; empty when nothing was moved.
  const std::filesystem::path& movedAside() const { return _movedAside; }
  /// True when the store could only be opened for reading.
  bool readOnly() const { return _readOnly; }

 private:
  KeyValueStore(std::filesystem::path path, Logger& log);

  bool Store(std::string_view key, const StoredValue& value);
  /// After a failed write: logs `action` ("save key 'x'") with the reason and ends any open transaction.
  void RecoverAfterFailedWrite(std::string_view action, int rc);
  void ReloadKey(std::string_view key);
  void ReloadAll();

  std::filesystem::path _path;
  Logger& _log;
  std::filesystem::path _movedAside;
  bool _readOnly = false;
  ValueMap _values;
  // Statements are declared after the connection so that they are finalized before it closes.
  detail::Database _db;
  detail::Statement _upsert;
  detail::Statement _deleteOne;
  detail::Statement _deleteAll;
  detail::Statement _selectOne;
};

}  // namespace engine::store
