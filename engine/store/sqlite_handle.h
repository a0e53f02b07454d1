#pragma once
/// Thin owners for a SQLite connection and its prepared statements. Internal to the save store:
/// sqlite3.h stays out of this header so that users of the store do not compile it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::store::detail {

struct DatabaseCloser {
  void operator()(sqlite3* db) const noexcept;
};
/// Owns a connection; closing it checkpoints the write-ahead log unless checkpoint-on-close is off.
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

/// The connection's last error message with its extended result code, e.g. "disk I/O error (code 778)".
std::string ErrorText(sqlite3* db, int rc);

/// Runs `sql` (one or more statements without results). Returns the SQLite result code.
int Execute(sqlite3* db, const char* sql);

/// A prepared statement, reset and cleared after every use so that bound views never outlive a call.
class Statement {
 public:
  Statement() = default;
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  /// Compiles `sql` for `db`; returns the SQLite result code (the statement is empty on failure).
  int Prepare(sqlite3* db, std::string_view sql);
  bool empty() const { return _stmt == nullptr; }

  /// Parameter indexes start at 1. Text is bound without copying: it must stay alive until Reset.
  void BindText(int index, std::string_view text);
  void BindInt(int index, std::int64_t value);
  void BindDouble(int index, double value);

  /// One step: SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  /// Steps until done, then resets; returns SQLITE_DONE or the first error code.
  int Run();
  /// Rewinds the statement and clears its bindings (its last error stays on the connection).
  void Reset();

  /// Column accessors for the current row; indexes start at 0.
  int ColumnType(int column) const;
  std::int64_t ColumnInt(int column) const;
  double ColumnDouble(int column) const;
  /// A view valid until the next Step or Reset.
  std::string_view ColumnText(int column) const;

 private:
  sqlite3_stmt* _stmt = nullptr;
};

}  // namespace engine::store::detail
