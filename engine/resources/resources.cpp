#include "engine/resources/resources.h"

#include <system_error>
#include <utility>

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

bool Resources::IsCached(std::string_view path) const { return _cache.find(path) != _cache.end(); }

}  // namespace engine
