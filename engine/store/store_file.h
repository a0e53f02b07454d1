#pragma once
/// Opening store.db: telling a save store from anything else and loading its values.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/sqlite_handle.h"
#include "engine/store/store_value.h"

namespace engine {
class Logger;
}

namespace engine::store::detail {

/// The one table of a save store, exactly as it is created.
inline constexpr std::string_view kStoreSchema =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK(type IN ('int','float','string')), "
    "value NOT NULL)";

enum class StoreFileState {
  Ready,        ///< `db` is open, `values` holds every stored value.
  NotAStore,    ///< The file (or what lies at its path) is not a save store; nothing was changed.
  Unavailable,  ///< It could not be opened or read at all (no permission, locked, I/O error).
};

struct OpenedStore {
  StoreFileState state = StoreFileState::Unavailable;
  std::string problem;  ///< Why it is not Ready, for messages.
  Database db;
  bool readOnly = false;       ///< Writes will fail: the file or its directory cannot be written.
  bool noWriteAccess = false;  ///< Unavailable because something could not be written or created.
  ValueMap values;
};

/// Opens `path` (creating an empty file when it is missing) and checks that it is a save store: a
/// database whose kv table has exactly kStoreSchema and that passes `PRAGMA quick_check`. An empty
/// database gets the schema. A good store is switched to WAL with synchronous=NORMAL. When the
/// file or its directory cannot be written, a store is opened read-only instead (with a warning).
/// Changes nothing on disk unless the file is a good store or holds no database objects at all.
OpenedStore OpenStoreFile(const std::filesystem::path& path, Logger& log);

/// Replaces `values` with every row of kv (only when the whole read succeeds). A row whose value
/// does not fit its type is left on disk and skipped with a warning naming the key. Returns
/// SQLITE_DONE or the SQLite error code.
int LoadValues(sqlite3* db, const std::filesystem::path& path, Logger& log, ValueMap& values);

/// Reads the value in `column` of the current row as `type` into `value`. False (and `value`
/// untouched) when it does not fit: an int outside int32, a float outside float range, text
/// stored as a number, an unknown type name.
bool DecodeValue(std::string_view type, const Statement& row, int column, StoredValue& value);

/// Lower-cased with all white space removed: two spellings of one CREATE statement compare equal.
std::string NormalizedSql(std::string_view sql);

}  // namespace engine::store::detail
