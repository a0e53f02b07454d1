/*
 * Keeps a table of typed values in a SQLite file together with a full copy in memory. Open loads
 * the copy and prepares the statements; reads then use only the copy. A write goes to the file
 * first and changes the copy only after SQLite reports success. When a write fails, the error is
 * logged, any open transaction is rolled back and the affected entries are read again from the
 * file, in that order, so that both sides agree.
 */
#include "engine/store/key_value_store.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/store/move_aside.h"
#include "engine/store/store_file.h"

namespace engine::store {

namespace fs = std::filesystem;

namespace {

// The type is replaced along with the value, so a key that held an int can be set to a string
// without deleting it first.
constexpr std::string_view kUpsertSql =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr std::string_view kDeleteOneSql = "DELETE FROM kv WHERE key = ?1";
constexpr std::string_view kDeleteAllSql = "DELETE FROM kv";
constexpr std::string_view kSelectOneSql = "SELECT type, value FROM kv WHERE key = ?1";

// Run once for each statement while opening, so a store whose table cannot be used fails in Open
// with the path in the message, not at the first write.
void Prepare(sqlite3* db, detail::Statement& statement, std::string_view sql, const fs::path& path) {
  if (const int rc = statement.Prepare(db, sql); rc != SQLITE_OK) {
    throw GameError(fmt::format("Could not open the save store '{}': {}", path.string(), detail::ErrorText(db, rc)));
  }
}

void BindValue(detail::Statement& statement, int index, const StoredValue& value) {
  switch (TypeOfValue(value)) {
    case ValueType::Int:
      statement.BindInt(index, std::get<std::int32_t>(value));
      break;
    case ValueType::Float:
      // Each finite float and each infinity has an exact double, so widening loses nothing.
      // SetFloat keeps NaN from getting this far.
      statement.BindDouble(index, static_cast<double>(std::get<float>(value)));
      break;
    case ValueType::String:
      statement.BindText(index, std::get<std::string>(value));
      break;
  }
}

// Gives null both for a missing key and for a value of another type; nothing is converted, so
// GetInt on a key that holds a float returns the default. The pointer refers into the map and must
// not be kept across a change of that entry.
template <typename T>
const T* Find(const ValueMap& values, std::string_view key) {
  const auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& directory, Logger& log) {
  std::error_code ec;
  fs::create_directories(directory, ec);
  // A directory that already exists is not an error for create_directories.
  if (ec) {
    throw GameError(fmt::format("Could not create the save directory '{}': {}", directory.string(), ec.message()));
  }
  // The constructor is private, so make_unique cannot call it. Until the connection and the
  // statements are filled in below, the object only carries the path and the log.
  std::unique_ptr<KeyValueStore> store(new KeyValueStore(directory / "store.db", log));
  const fs::path& path = store->_path;

  detail::OpenedStore opened = detail::OpenStoreFile(path, log);
  if (opened.state == detail::StoreFileState::NotAStore) {
    // The connection is released before the rename, so that this process does not hold the file
    // open while it is moved.
    opened.db.reset();
    try {
      store->_movedAside = MoveAside(path, static_cast<std::int64_t>(std::time(nullptr)));
    } catch (const GameError& error) {
      throw GameError(fmt::format("Save store '{}' is not a valid store ({}) and could not be moved aside: {}",
                                  path.string(), opened.problem, error.what()));
    }
    log.Warn(fmt::format("Save store '{}' is not a valid store ({}); moved it to '{}' and started a fresh store",
                         path.string(), opened.problem, store->_movedAside.string()));
    // The second try is the last: if the path still does not give a ready store, the check below
    // throws, and nothing is moved aside twice.
    opened = detail::OpenStoreFile(path, log);
  }
  if (opened.state != detail::StoreFileState::Ready) {
    throw GameError(fmt::format("Could not open the save store '{}': {}", path.string(), opened.problem));
  }

  // The statements are prepared on the connection the store now owns. If one of them throws, the
  // store is destroyed and takes the connection with it.
  store->_db = std::move(opened.db);
  store->_values = std::move(opened.values);
  store->_readOnly = opened.readOnly;
  sqlite3* db = store->_db.get();
  Prepare(db, store->_upsert, kUpsertSql, path);
  Prepare(db, store->_deleteOne, kDeleteOneSql, path);
  Prepare(db, store->_deleteAll, kDeleteAllSql, path);
  Prepare(db, store->_selectOne, kSelectOneSql, path);
  return store;
}

KeyValueStore::KeyValueStore(fs::path path, Logger& log) : _path(std::move(path)), _log(log) {}

KeyValueStore::~KeyValueStore() = default;

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const std::int32_t* value = Find<std::int32_t>(_values, key);
  return value != nullptr ? *value : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* value = Find<float>(_values, key);
  return value != nullptr ? *value : defaultValue;
}

// Returns a copy, so the result stays valid after the key is changed or deleted.
std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = Find<std::string>(_values, key);
  return value != nullptr ? *value : std::string(defaultValue);
}

bool KeyValueStore::SetInt(std::string_view key, std::int32_t value) { return Store(key, StoredValue(value)); }

bool KeyValueStore::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    _log.Error(fmt::format("Save store '{}': refused to save NaN under key '{}'", _path.string(), key));
    return false;
  }
  return Store(key, StoredValue(value));
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  // Compares before building a StoredValue, which saves a string copy when nothing changes. Store
  // makes the same kind of check for the other types.
  if (const std::string* stored = Find<std::string>(_values, key); stored != nullptr && *stored == value) return true;
  return Store(key, StoredValue(std::string(value)));
}

bool KeyValueStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

// Tells a missing key from one that holds another type, which the getters both answer with the
// default.
std::optional<ValueType> KeyValueStore::TypeOf(std::string_view key) const {
  const auto it = _values.find(key);
  if (it == _values.end()) return std::nullopt;
  return TypeOfValue(it->second);
}

bool KeyValueStore::Store(std::string_view key, const StoredValue& value) {
  const auto it = _values.find(key);
  // An unchanged value returns before the database is touched, so this succeeds even on a
  // read-only store.
  if (it != _values.end() && SameStoredValue(it->second, value)) return true;
  _upsert.BindText(1, key);
  _upsert.BindText(2, ValueTypeName(TypeOfValue(value)));
  BindValue(_upsert, 3, value);
  // SQLITE_DONE is the success code of a statement that returns no rows; SQLITE_OK would not mean
  // that it ran to the end.
  if (const int rc = _upsert.Run(); rc != SQLITE_DONE) {
    RecoverAfterFailedWrite(fmt::format("save key '{}'", key), rc);
    ReloadKey(key);
    return false;
  }
  // The iterator from the lookup above is still good here, because nothing on the successful path
  // has changed the map since.
  if (it != _values.end()) {
    it->second = value;
  } else {
    _values.emplace(std::string(key), value);
  }
  return true;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  // Runs even when the key is not in memory. Deleting no rows still ends in SQLITE_DONE, so a
  // missing key counts as success.
  _deleteOne.BindText(1, key);
  if (const int rc = _deleteOne.Run(); rc != SQLITE_DONE) {
    RecoverAfterFailedWrite(fmt::format("delete key '{}'", key), rc);
    ReloadKey(key);
    return false;
  }
  if (const auto it = _values.find(key); it != _values.end()) _values.erase(it);
  return true;
}

bool KeyValueStore::DeleteAll() {
  if (const int rc = _deleteAll.Run(); rc != SQLITE_DONE) {
    RecoverAfterFailedWrite("delete all keys", rc);
    // The failed statement covered every key, so the whole map is loaded again instead of a single
    // entry.
    ReloadAll();
    return false;
  }
  _values.clear();
  return true;
}

bool KeyValueStore::ForceSave() {
  if (_readOnly) return true;  // Nothing was written, so everything in memory is already in the file.
  // The null name checkpoints every attached database, and the two null pointers skip the frame
  // counts. If another connection keeps the checkpoint from finishing, SQLite returns an error
  // code and this returns false; sets already committed stay in the write-ahead log.
  const int rc = sqlite3_wal_checkpoint_v2(_db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    _log.Error(
        fmt::format("Save store '{}': could not save to disk: {}", _path.string(), detail::ErrorText(_db.get(), rc)));
    return false;
  }
  return true;
}

void KeyValueStore::RecoverAfterFailedWrite(std::string_view action, int rc) {
  // The message is built before the ROLLBACK, since SQLite keeps only the latest error of a
  // connection. The rollback in turn must come before the callers reload, or they would read the
  // pending change of the failed transaction.
  _log.Error(
      fmt::format("Save store '{}': could not {}: {}", _path.string(), action, detail::ErrorText(_db.get(), rc)));
  // A statement in autocommit mode rolls itself back, but an I/O error can leave the transaction open.
  if (sqlite3_get_autocommit(_db.get()) == 0) detail::Execute(_db.get(), "ROLLBACK");
}

void KeyValueStore::ReloadKey(std::string_view key) {
  _selectOne.BindText(1, key);
  const int rc = _selectOne.Step();
  if (rc == SQLITE_ROW) {
    // A row whose type and value cannot be decoded is removed from memory only, so the key reads
    // as missing while its row stays in the file.
    if (StoredValue value; detail::DecodeValue(_selectOne.ColumnText(0), _selectOne, 1, value)) {
      _values.insert_or_assign(std::string(key), std::move(value));
    } else {
      _values.erase(std::string(key));
    }
  } else if (rc == SQLITE_DONE) {
    if (const auto it = _values.find(key); it != _values.end()) _values.erase(it);
  }
  // When even the read fails, the file still holds what it held before the failed write: keep that.
  _selectOne.Reset();
}

void KeyValueStore::ReloadAll() { detail::LoadValues(_db.get(), _path, _log, _values); }

}  // namespace engine::store
