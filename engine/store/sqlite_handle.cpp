/*
 * Wraps the SQLite C calls so that owners free connections and statements, while failures come
 * back as result codes. A caller prepares a Statement, binds its parameters, then either calls Run
 * when it ignores the rows or loops on Step and reads columns; Reset makes the statement ready for
 * new bindings.
 */
#include "engine/store/sqlite_handle.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <utility>

namespace engine::store::detail {

// The v2 close tolerates statements that are still alive: SQLite frees the connection once the
// last one is finalized.
void DatabaseCloser::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }

std::string ErrorText(sqlite3* db, int rc) {
  const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return fmt::format("{} (code {})", message, rc);
}

int Execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

Statement::~Statement() { sqlite3_finalize(_stmt); }

Statement::Statement(Statement&& other) noexcept : _stmt(std::exchange(other._stmt, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(_stmt);
    _stmt = std::exchange(other._stmt, nullptr);
  }
  return *this;
}

int Statement::Prepare(sqlite3* db, std::string_view sql) {
  // Finalizing null does nothing, so this works for a first Prepare as well as a repeated one.
  sqlite3_finalize(_stmt);
  _stmt = nullptr;
  return sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &_stmt, nullptr);
}

// A null destructor is SQLITE_STATIC: SQLite reads the caller's bytes until the statement is reset.
void Statement::BindText(int index, std::string_view text) {
  // A non-null pointer even for an empty view, otherwise SQLite binds NULL instead of ''.
  const char* data = text.data() != nullptr ? text.data() : "";
  sqlite3_bind_text64(_stmt, index, data, text.size(), nullptr, SQLITE_UTF8);
}

void Statement::BindInt(int index, std::int64_t value) { sqlite3_bind_int64(_stmt, index, value); }

void Statement::BindDouble(int index, double value) { sqlite3_bind_double(_stmt, index, value); }

int Statement::Step() { return sqlite3_step(_stmt); }

int Statement::Run() {
  // Starts as SQLITE_ROW so that the loop steps at least once.
  int rc = SQLITE_ROW;
  while (rc == SQLITE_ROW) rc = sqlite3_step(_stmt);
  Reset();
  return rc;
}

void Statement::Reset() {
  sqlite3_reset(_stmt);
  sqlite3_clear_bindings(_stmt);
}

int Statement::ColumnType(int column) const { return sqlite3_column_type(_stmt, column); }

std::int64_t Statement::ColumnInt(int column) const { return sqlite3_column_int64(_stmt, column); }

double Statement::ColumnDouble(int column) const { return sqlite3_column_double(_stmt, column); }

std::string_view Statement::ColumnText(int column) const {
  // Text must be fetched before its length: the call may convert the value to UTF-8, which can
  // change the byte count.
  const unsigned char* text = sqlite3_column_text(_stmt, column);
  const int bytes = sqlite3_column_bytes(_stmt, column);
  if (text == nullptr) return {};
  return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)};
}

}  // namespace engine::store::detail
