#pragma once
// Reads the save store's kv table straight from the SQLite file, as another program would.

#include <filesystem>
#include <optional>
#include <string>

namespace Korvath::ServiceKit::testing {

struct KvRow {
  std::string type;   // "int", "float" or "string"
  std::string value;  // the value as SQLite prints it
  bool operator==(const KvRow&) const = default;
};

/// The row of `key` in `<directory>/store.db`, nullopt when there is none.
std::optional<KvRow> ReadKvRow(const std::filesystem::path& directory, const std::string& key);

}  // namespace Korvath::ServiceKit::testing
