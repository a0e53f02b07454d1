/*
 * Loads a whole folder of JSON files into a map keyed by relative path, then answers lookups from
 * that map. The folder is listed and sorted first, and each file is parsed in that order; the
 * cache object is created only once every file has loaded. Folder problems are reported as
 * DataError at path "$".
 */
#include "engine/resources/data_cache.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/resources/data_error.h"
#include "engine/resources/json_file.h"

namespace engine {

namespace {

[[noreturn]] void FolderError(const std::filesystem::path& root, const std::string& problem) {
  throw DataError(root.generic_string(), "$", problem);
}

// Relative paths of every data file below `root`, sorted.
std::vector<std::string> DataFilesBelow(const std::filesystem::path& root) {
  std::error_code error;
  const auto status = std::filesystem::status(root, error);
  // Tested before the general error, since a missing folder may set the error code as well and
  // would lose its own message.
  if (status.type() == std::filesystem::file_type::not_found) FolderError(root, "folder not found");
  if (error) FolderError(root, "cannot read folder: " + error.message());
  if (status.type() != std::filesystem::file_type::directory) FolderError(root, "not a folder");

  std::vector<std::string> files;
  std::filesystem::recursive_directory_iterator it(root, error), end;
  // A failed increment sets the error and ends the loop; the check after it turns that into an
  // exception.
  for (; !error && it != end; it.increment(error)) {
    if (it->path().extension() != ".json") continue;
    // A separate code, so an entry whose type cannot be read is skipped without ending the walk.
    std::error_code kindError;
    if (!it->is_regular_file(kindError)) continue;
    files.push_back(it->path().lexically_relative(root).generic_string());
  }
  if (error) FolderError(root, "cannot read folder: " + error.message());
  // Directory order is unspecified; sorting makes the first bad file reported the same on each
  // run.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::shared_ptr<const DataCache> DataCache::LoadFolder(const std::filesystem::path& root) {
  std::map<std::string, DataDocument, std::less<>> documents;
  for (std::string& file : DataFilesBelow(root)) {
    DataDocument document = LoadJsonFile(root / file);
    documents.emplace(std::move(file), std::move(document));
  }
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<const DataCache>(new DataCache(root, std::move(documents)));
}

DataCache::DataCache(std::filesystem::path root, std::map<std::string, DataDocument, std::less<>> documents)
    : _root(std::move(root)), _documents(std::move(documents)) {}

const DataDocument* DataCache::Find(std::string_view file) const {
  const auto it = _documents.find(file);
  return it == _documents.end() ? nullptr : &it->second;
}

std::vector<std::string> DataCache::FilesIn(std::string_view folder) const {
  std::string prefix(folder);
  // The slash stops "maps" from matching "maps2/a.json". An empty folder name leaves the prefix
  // empty and lists the root's own files.
  if (!prefix.empty()) prefix += '/';
  std::vector<std::string> names;
  // Keys sharing a prefix are adjacent in the map, so the scan starts at the first and stops at
  // the first mismatch. For "maps", "maps/a.json" gives "a.json", while "maps/x/b.json" is passed
  // over.
  for (auto it = _documents.lower_bound(prefix); it != _documents.end(); ++it) {
    const std::string_view file = it->first;
    if (file.substr(0, prefix.size()) != prefix) break;
    const std::string_view name = file.substr(prefix.size());
    if (name.find('/') == std::string_view::npos) names.emplace_back(name);
  }
  return names;  // map order is sorted order
}

}  // namespace engine
