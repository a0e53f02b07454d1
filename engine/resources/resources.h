#pragma once
/// Designer resources loaded by path ("Maps/Map0", "Sounds/Effects") from a resources folder.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/data_document.h"
#include "engine/resources/data_node.h"

namespace engine {

/// Loads <root>/<path>.json once and keeps the parsed document for later loads. Owned by one
/// World; not thread-safe. Paths are checked by ValidateResourcePath (ArgumentOutOfRange);
/// missing or bad files throw DataError naming the file, and are not cached.
class Resources {
 public:
  static constexpr std::string_view kDefaultRoot = "data/resources";

  explicit Resources(std::filesystem::path root = std::filesystem::path(kDefaultRoot));

  const std::filesystem::path& root() const { return _root; }
  /// The file `path` resolves to: <root>/<path>.json.
  std::filesystem::path FileFor(std::string_view path) const;

  /// The document at `path`, read from disk on its first load only.
  DataNode Load(std::string_view path);
  /// True when `path` is cached or its file exists (still throws for an invalid path).
  bool Exists(std::string_view path) const;

  /// Resource paths of the data files directly in the folder `path` ("I18n" gives "I18n/EN",
  /// "I18n/FR", ...), sorted by name; empty when the folder does not exist. Files whose names
  /// are not valid resource paths are left out.
  std::vector<std::string> ListFolder(std::string_view path) const;

  bool IsCached(std::string_view path) const;
  std::size_t cachedCount() const { return _cache.size(); }
  /// Forgets every cached document; the next Load reads the file again.
  void ClearCache() { _cache.clear(); }

 private:
  std::filesystem::path _root;
  std::map<std::string, DataDocument, std::less<>> _cache;
};

}  // namespace engine
