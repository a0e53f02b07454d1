#include "engine/store/store_file.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/core/log.h"
#include "engine/store/move_aside.h"

namespace engine::store::detail {

namespace fs = std::filesystem;

namespace {

/// How long a statement waits for another connection's lock before failing with SQLITE_BUSY (ms).
constexpr int kBusyTimeoutMs = 1000;

int Primary(int rc) { return rc & 0xff; }

/// Codes that mean "these bytes are not a database we can read", as opposed to "we may not read".
bool MeansNotAStore(int rc) {
  const int primary = Primary(rc);
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

bool MeansNoWriteAccess(int rc) {
  const int primary = Primary(rc);
  return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

std::uintmax_t SizeOr0(const fs::path& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

/// A file: URI for `path` (absolute, every byte outside the unreserved set percent-encoded).
std::string FileUri(const fs::path& path, std::string_view query) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  std::string uri = "file:";
  for (const unsigned char c : (ec ? path : absolute).native()) {
    if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += fmt::format("%{:02X}", c);
    }
  }
  uri += '?';
  uri += query;
  return uri;
}

/// Where the checks stopped: `rc` is the SQLite code of a failed statement (SQLITE_OK otherwise).
struct Check {
  StoreFileState state = StoreFileState::Ready;
  int rc = SQLITE_OK;
  std::string problem;
};

Check Failed(sqlite3* db, int rc, std::string_view what) {
  const StoreFileState state = MeansNotAStore(rc) ? StoreFileState::NotAStore : StoreFileState::Unavailable;
  return {state, rc, fmt::format("{}: {}", what, ErrorText(db, rc))};
}

Check NotAStore(std::string problem) { return {StoreFileState::NotAStore, SQLITE_OK, std::move(problem)}; }

/// Reads the schema: `empty` when the database holds no objects at all, otherwise the kv table
/// must be there with exactly our columns and constraints.
Check CheckSchema(sqlite3* db, bool& empty) {
  Statement schema;
  if (const int rc = schema.Prepare(db, "SELECT type, name, sql FROM sqlite_schema"); rc != SQLITE_OK) {
    return Failed(db, rc, "cannot read its schema");
  }
  int objects = 0;
  std::optional<std::string> kvSql;
  int rc = SQLITE_OK;
  while ((rc = schema.Step()) == SQLITE_ROW) {
    ++objects;
    if (schema.ColumnText(0) == "table" && schema.ColumnText(1) == "kv") kvSql = std::string(schema.ColumnText(2));
  }
  if (rc != SQLITE_DONE) return Failed(db, rc, "cannot read its schema");
  empty = objects == 0;
  if (empty) return {};
  if (!kvSql) return NotAStore("it is a database without a kv table");
  if (NormalizedSql(*kvSql) != NormalizedSql(kStoreSchema)) {
    return NotAStore(fmt::format("its kv table differs from the store's: {}", *kvSql));
  }
  return {};
}

Check QuickCheck(sqlite3* db) {
  Statement check;
  if (const int rc = check.Prepare(db, "PRAGMA quick_check"); rc != SQLITE_OK) {
    return Failed(db, rc, "cannot run its quick check");
  }
  std::string firstLine;
  int lines = 0;
  int rc = SQLITE_OK;
  while ((rc = check.Step()) == SQLITE_ROW) {
    if (lines++ == 0) firstLine = check.ColumnText(0);
  }
  if (rc != SQLITE_DONE) return Failed(db, rc, "its quick check stopped");
  if (lines != 1 || firstLine != "ok") return NotAStore(fmt::format("it fails the quick check: {}", firstLine));
  return {};
}

/// WAL, synchronous=NORMAL and (for an empty database) the schema.
Check PrepareForWriting(sqlite3* db, bool empty) {
  Statement mode;
  int rc = mode.Prepare(db, "PRAGMA journal_mode=WAL");
  if (rc == SQLITE_OK) rc = mode.Step();
  if (rc != SQLITE_ROW) return Failed(db, rc, "cannot switch it to write-ahead logging");
  const std::string journal(mode.ColumnText(0));
  mode.Reset();
  if (journal != "wal") {
    return {StoreFileState::Unavailable, SQLITE_OK, fmt::format("it stays in journal mode '{}'", journal)};
  }
  if (rc = Execute(db, "PRAGMA synchronous=NORMAL"); rc != SQLITE_OK) return Failed(db, rc, "cannot set synchronous");
  // The schema's CHECK(type IN (...)) costs two temporary b-trees per upsert (their page cache is
  // malloc'ed and trimmed again on every set, ~40 us). This connection only ever writes the
  // type names of ValueType, so the check is skipped for it; it still binds every other writer.
  if (rc = Execute(db, "PRAGMA ignore_check_constraints=ON"); rc != SQLITE_OK) {
    return Failed(db, rc, "cannot configure the connection");
  }
  if (empty) {
    const std::string create(kStoreSchema);
    if (rc = Execute(db, create.c_str()); rc != SQLITE_OK) return Failed(db, rc, "cannot create the kv table");
  }
  return {};
}

/// Every check on an open connection, then the values. Reads only, until the file is known good.
Check CheckAndLoad(sqlite3* db, const fs::path& path, Logger& log, bool readOnly, ValueMap& values) {
  bool empty = false;
  if (Check check = CheckSchema(db, empty); check.state != StoreFileState::Ready) return check;
  if (Check check = QuickCheck(db); check.state != StoreFileState::Ready) return check;
  if (!empty) {
    if (const int rc = LoadValues(db, path, log, values); rc != SQLITE_DONE) {
      return Failed(db, rc, "cannot read its values");
    }
  }
  if (readOnly) {
    if (empty) return {StoreFileState::Unavailable, SQLITE_OK, "it cannot be written and holds no store"};
    return {};
  }
  return PrepareForWriting(db, empty);
}

OpenedStore Connect(const fs::path& path, Logger& log, const std::string& name, int flags, bool readOnly) {
  OpenedStore result;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_EXRESCODE, nullptr);
  result.db.reset(raw);
  if (rc != SQLITE_OK) {
    result.problem = fmt::format("cannot open it: {}", ErrorText(raw, rc));
    result.noWriteAccess = MeansNoWriteAccess(rc);
    return result;
  }
  sqlite3* db = result.db.get();
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Until the file is known to be ours, closing must not fold a write-ahead log into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Check check = CheckAndLoad(db, path, log, readOnly, result.values);
  result.state = check.state;
  result.problem = std::move(check.problem);
  result.noWriteAccess = MeansNoWriteAccess(check.rc);
  if (check.state == StoreFileState::Ready) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    result.readOnly = readOnly || sqlite3_db_readonly(db, "main") == 1;
  }
  return result;
}

}  // namespace

OpenedStore OpenStoreFile(const fs::path& path, Logger& log) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  const bool exists = status.type() != fs::file_type::not_found;
  if (exists && status.type() != fs::file_type::regular) {
    OpenedStore result;
    result.state = StoreFileState::NotAStore;
    result.problem = "it is not a regular file";
    return result;
  }
  // SQLite deletes the log or journal of a database with no pages; one next to an empty or
  // missing file may hold someone's data, so that is not a store to open in place.
  const fs::path wal = WithSuffix(path, "-wal");
  if ((!exists || SizeOr0(path) == 0) && (SizeOr0(wal) > 0 || SizeOr0(WithSuffix(path, "-journal")) > 0)) {
    OpenedStore result;
    result.state = StoreFileState::NotAStore;
    result.problem = "a write-ahead log or journal remains without its database";
    return result;
  }

  OpenedStore opened = Connect(path, log, path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false);
  if (opened.state != StoreFileState::Unavailable || !exists || !opened.noWriteAccess) {
    return opened;
  }
  // The directory (or file) is read-only. Without a log the file holds everything, so it can be
  // read as immutable; with a log that cannot be opened the values cannot be read correctly.
  if (NameTaken(wal)) return opened;
  const std::string firstProblem = opened.problem;
  OpenedStore readOnly = Connect(path, log, FileUri(path, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, true);
  if (readOnly.state != StoreFileState::Ready) return opened;
  log.Warn(fmt::format("Save store '{}' cannot be written ({}); opened it read-only, changes will not be kept",
                       path.string(), firstProblem));
  return readOnly;
}

int LoadValues(sqlite3* db, const fs::path& path, Logger& log, ValueMap& values) {
  Statement rows;
  if (const int rc = rows.Prepare(db, "SELECT key, type, value FROM kv"); rc != SQLITE_OK) return rc;
  ValueMap loaded;
  int rc = SQLITE_OK;
  while ((rc = rows.Step()) == SQLITE_ROW) {
    const std::string_view key = rows.ColumnText(0);
    const std::string_view type = rows.ColumnText(1);
    if (StoredValue value; DecodeValue(type, rows, 2, value)) {
      loaded.insert_or_assign(std::string(key), std::move(value));
    } else {
      log.Warn(
          fmt::format("Save store '{}': skipped key '{}', its value does not fit type '{}'", path.string(), key, type));
    }
  }
  if (rc != SQLITE_DONE) return rc;
  values = std::move(loaded);
  return rc;
}

bool DecodeValue(std::string_view type, const Statement& row, int column, StoredValue& value) {
  const int storage = row.ColumnType(column);
  if (type == "int") {
    if (storage != SQLITE_INTEGER) return false;
    const std::int64_t number = row.ColumnInt(column);
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
      return false;
    }
    value.emplace<std::int32_t>(static_cast<std::int32_t>(number));
    return true;
  }
  if (type == "float") {
    if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return false;
    const double number = row.ColumnDouble(column);
    if (std::isfinite(number) && std::fabs(number) > static_cast<double>(FLT_MAX)) return false;
    value.emplace<float>(static_cast<float>(number));
    return true;
  }
  if (type == "string") {
    if (storage != SQLITE_TEXT) return false;
    value.emplace<std::string>(row.ColumnText(column));
    return true;
  }
  return false;
}

std::string NormalizedSql(std::string_view sql) {
  std::string result;
  result.reserve(sql.size());
  for (const unsigned char c : sql) {
    if (std::isspace(c) == 0) result += static_cast<char>(std::tolower(c));
  }
  return result;
}

}  // namespace engine::store::detail
