#include "engine/resources/resources.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/core/error.h"
#include "engine/resources/json_file.h"
#include "engine/resources/resource_path.h"

namespace engine {

Resources::Resources(std::filesystem::path root) : _root(std::move(root)) {}

std::filesystem::path Resources::FileFor(std::string_view path) const {
  ValidateResourcePath(path);
  std::string file(path);
  file += ".json";
  return _root / file;
}

DataNode Resources::Load(std::string_view path) {
  const std::filesystem::path file = FileFor(path);
  if (const auto cached = _cache.find(path); cached != _cache.end()) return cached->second.Root();
  DataDocument document = LoadJsonFile(file);
  return _cache.emplace(std::string(path), std::move(document)).first->second.Root();
}

bool Resources::Exists(std::string_view path) const {
  const std::filesystem::path file = FileFor(path);
  if (IsCached(path)) return true;
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

std::vector<std::string> Resources::ListFolder(std::string_view path) const {
  ValidateResourcePath(path);
  std::vector<std::string> names;
  std::error_code error;
  const std::filesystem::path folder = _root / std::filesystem::path(std::string(path));
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error) || it->path().extension() != ".json") continue;
    std::string name = std::string(path) + "/" + it->path().stem().string();
    try {
      ValidateResourcePath(name);
    } catch (const ArgumentOutOfRange&) {
      continue;
    }
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool Resources::IsCached(std::string_view path) const { return _cache.find(path) != _cache.end(); }

}  // namespace engine
