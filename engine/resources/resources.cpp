/*
 * Serves parsed documents by resource path from one of two sources chosen at construction: a
 * private cache filled from disk on demand, or a shared DataCache that stands in for the disk.
 * Whether `_shared` is set decides the branch in loading, listing and lookup. Load and Exists
 * validate the path through FileFor before looking anything up.
 */
#include "engine/resources/resources.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/core/error.h"
#include "engine/resources/data_error.h"
#include "engine/resources/json_file.h"
#include "engine/resources/resource_path.h"

namespace engine {

namespace {

// Resource paths "<folder>/<stem>" of the data files named `files`, sorted; names that are not
// valid resource paths are left out.
std::vector<std::string> ResourceNames(std::string_view folder, const std::vector<std::string>& files) {
  std::vector<std::string> names;
  for (const std::string& file : files) {
    const std::filesystem::path name(file);
    if (name.extension() != ".json") continue;
    std::string path = std::string(folder) + "/" + name.stem().string();
    // Validation serves as a filter here: "a+b.json" is skipped for its '+', and "x.json.json"
    // because its stem still ends in ".json".
    try {
      ValidateResourcePath(path);
    } catch (const ArgumentOutOfRange&) {
      continue;
    }
    names.push_back(std::move(path));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

Resources::Resources(std::filesystem::path root) : _root(std::move(root)) {}

// `data` must not be null. `_root` is declared before `_shared`, so it is initialised while `data`
// still holds the cache, before the move.
Resources::Resources(std::shared_ptr<const DataCache> data, std::string_view folder)
    : _root(data->root() / std::filesystem::path(std::string(folder))),
      _shared(std::move(data)),
      _sharedFolder(folder.empty() ? std::string() : std::string(folder) + "/") {}

std::filesystem::path Resources::FileFor(std::string_view path) const {
  ValidateResourcePath(path);
  std::string file(path);
  // Appended rather than set as an extension, so "Map.v2" gives "Map.v2.json" and not "Map.json".
  file += ".json";
  return _root / file;
}

const DataDocument* Resources::FindShared(std::string_view path) const {
  std::string file = _sharedFolder;
  file += path;
  file += ".json";
  return _shared->Find(file);
}

DataNode Resources::Load(std::string_view path) {
  const std::filesystem::path file = FileFor(path);
  if (_shared) {
    if (const DataDocument* document = FindShared(path)) return document->Root();
    throw DataError(file.generic_string(), "$", "file not found");
  }
  if (const auto cached = _cache.find(path); cached != _cache.end()) return cached->second.Root();
  DataDocument document = LoadJsonFile(file);
  // Reached only when parsing succeeded; a failed load throws earlier and leaves no entry, so the
  // next call tries the file again.
  return _cache.emplace(std::string(path), std::move(document)).first->second.Root();
}

bool Resources::Exists(std::string_view path) const {
  const std::filesystem::path file = FileFor(path);
  if (IsCached(path)) return true;
  if (_shared) return false;
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

std::vector<std::string> Resources::ListFolder(std::string_view path) const {
  ValidateResourcePath(path);
  std::vector<std::string> files;
  if (_shared) {
    files = _shared->FilesIn(_sharedFolder + std::string(path));
  } else {
    std::error_code error;
    const std::filesystem::path folder = _root / std::filesystem::path(std::string(path));
    // The error-code overloads make a missing folder end the loop before its first round, giving
    // an empty list instead of an exception.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      if (it->is_regular_file(error)) files.push_back(it->path().filename().string());
    }
  }
  return ResourceNames(path, files);
}

// Does not validate `path`: the private cache is filled only with validated paths, so an invalid
// one is simply not found there.
bool Resources::IsCached(std::string_view path) const {
  if (_shared) return FindShared(path) != nullptr;
  return _cache.find(path) != _cache.end();
}

}  // namespace engine
