/*
 * Opens the store file on its own connection, looks up one key and returns its type and value as
 * text.
 */
#include "kv_table.h"

#include <sqlite3.h>

#include <stdexcept>

namespace Korvath::ServiceKit::testing {

std::optional<KvRow> ReadKvRow(const std::filesystem::path& directory, const std::string& key) {
  sqlite3* db = nullptr;
  const std::string path = (directory / "store.db").string();
  // Read-only mode does not create a missing file, so that case ends in the exception.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, and it still has to be closed.
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + path);
  }
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT type, CAST(value AS TEXT) FROM kv WHERE key = ?1", -1, &statement, nullptr);
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<KvRow> row;
  if (sqlite3_step(statement) == SQLITE_ROW) {
    // The column texts belong to the statement, so they are copied into the row before it is
    // finalized.
    row = KvRow{reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))};
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return row;
}

}  // namespace Korvath::ServiceKit::testing
