#pragma once
/// The designer data of one process: every data file under one folder, parsed once and never
/// changed afterwards. Several Worlds (the matches of a `--jobs` run, each on its own thread)
/// share one cache through a `std::shared_ptr<const DataCache>`; they read it without locks
/// and without copies, every node pointing into the one parsed tree.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/data_document.h"

namespace engine {

class DataCache {
 public:
  /// Reads and parses every "*.json" file below `root`, sub-folders included, in path order,
  /// before anyone reads (so no reader ever waits for a load). Throws DataError naming the first
  /// file that cannot be read or parsed, or `root` itself when it is not a readable folder.
  static std::shared_ptr<const DataCache> LoadFolder(const std::filesystem::path& root);

  const std::filesystem::path& root() const { return _root; }
  /// The document of `file`, a path relative to the root with '/' separators and the extension
  /// ("config/kxconfig.json", "resources/Maps/Map0.json"); nullptr when there is none.
  const DataDocument* Find(std::string_view file) const;
  /// Names (with extension) of the files directly in `folder` (relative to the root, no
  /// trailing '/'), sorted.
  std::vector<std::string> FilesIn(std::string_view folder) const;
  std::size_t size() const { return _documents.size(); }

 private:
  DataCache(std::filesystem::path root, std::map<std::string, DataDocument, std::less<>> documents);

  std::filesystem::path _root;
  std::map<std::string, DataDocument, std::less<>> _documents;  // by relative file path
};

}  // namespace engine
