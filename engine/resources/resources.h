#pragma once
/// Designer resources loaded by path ("Maps/Map0", "Sounds/Effects") from a resources folder.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/data_cache.h"
#include "engine/resources/data_document.h"
#include "engine/resources/data_node.h"

namespace engine {

/// Loads <root>/<path>.json once and keeps the parsed document for later loads. Owned by one
/// World; not thread-safe. Paths are checked by ValidateResourcePath (ArgumentOutOfRange);
/// missing or bad files throw DataError naming the file, and are not cached.
///
/// Built over a shared DataCache instead, it reads the process's one parsed copy and never the
/// disk: what the cache does not hold does not exist (DataError "file not found"), and nothing
/// is copied or parsed per World. Several such Resources, one per World and thread, may read
/// one cache at the same time.
class Resources {
 public:
  static constexpr std::string_view kDefaultRoot = "data/resources";
  static constexpr std::string_view kDefaultFolder = "resources";

  explicit Resources(std::filesystem::path root = std::filesystem::path(kDefaultRoot));
  /// The resources in `folder` of `data` (root: <data root>/<folder>).
  explicit Resources(std::shared_ptr<const DataCache> data, std::string_view folder = kDefaultFolder);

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

  /// True when `path` is served without reading the disk (parsed before, or in the shared cache).
  bool IsCached(std::string_view path) const;
  /// Documents this instance parsed itself (always 0 over a shared cache).
  std::size_t cachedCount() const { return _cache.size(); }
  /// Forgets every document this instance parsed; the next Load reads the file again.
  void ClearCache() { _cache.clear(); }
  /// The shared cache this instance reads, or null.
  const DataCache* sharedData() const { return _shared.get(); }

 private:
  /// The shared cache's document for a validated `path`, or null.
  const DataDocument* FindShared(std::string_view path) const;

  std::filesystem::path _root;
  std::map<std::string, DataDocument, std::less<>> _cache;
  std::shared_ptr<const DataCache> _shared;
  std::string _sharedFolder;  // "resources/": the folder inside the shared cache
};

}  // namespace engine
