/*
 * Gives the store tests direct access to files, captured log lines and SQLite databases without
 * going through the store itself. Helpers that return nothing report failure with ASSERT macros,
 * which end only the helper, so a caller that depends on the result must check for a fatal
 * failure.
 */
#include "store_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

namespace engine::store::testing {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string, just as an empty file does.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

std::vector<std::string> ListNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, so sorting lets tests compare against a literal list.
  std::sort(names.begin(), names.end());
  return names;
}

CapturedLog::CapturedLog() : _log("store-test", false) { _log.SetLevel(LogLevel::Debug); }

bool CapturedLog::Has(LogLevel level, std::initializer_list<std::string_view> fragments) const {
  const auto& lines = _capture.lines();
  return std::any_of(lines.begin(), lines.end(), [&](const engine::testing::LogCapture::Line& line) {
    // All fragments must occur in the same line, in any order; matches spread over several lines
    // do not count.
    return line.level == level && std::all_of(fragments.begin(), fragments.end(), [&](std::string_view fragment) {
             return line.text.find(fragment) != std::string::npos;
           });
  });
}

int CapturedLog::CountAtLeast(LogLevel level) const {
  const auto& lines = _capture.lines();
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(),
                    [level](const engine::testing::LogCapture::Line& line) { return line.level >= level; }));
}

void RunSql(const fs::path& path, const std::string& sql, bool keepWal) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
  // Closing the last connection normally checkpoints the log and deletes it. This setting leaves
  // it on disk.
  if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before SQLite's buffer is freed, and the connection is closed before the
  // ASSERT, which returns at once on failure.
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message << " in: " << sql;
}

std::vector<std::string> QuerySql(const fs::path& path, const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return {"error: cannot open"};
  }
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    rows.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "NULL");
    // Resetting the code after a row keeps the loop going. It ends on SQLITE_DONE or an error, and
    // an error is added as an extra row so that comparisons show it.
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_DONE) rows.push_back(std::string("error: ") + sqlite3_errmsg(db));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

}  // namespace engine::store::testing
