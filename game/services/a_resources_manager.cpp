/*
 * Supplies the non-template half of the loader: the folder listing that LoadDictionary walks, the
 * log lines and the deferred cache clear. UnloadUnusedAssets only raises a flag and Update acts on
 * it later, so several requests cost one clear.
 */
#include "game/services/a_resources_manager.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/resources/resource_path.h"
#include "game/services/kx_log_categories.h"
#include "game/services/service_log.h"

namespace Korvath::ServiceKit {

std::vector<std::string> AResourcesManager::ResourceNames(std::string_view path, std::string_view extension) const {
  std::vector<std::string> names;
  if (extension == ".json") {
    // Through the loader, which may read a shared cache rather than the disk.
    for (const std::string& resource : _resources.ListFolder(path)) {
      // Keeps the part after the last slash: "ui/powers" gives "powers". Without a slash,
      // find_last_of returns npos, npos + 1 wraps to 0 and the whole name stays.
      names.push_back(resource.substr(resource.find_last_of('/') + 1));
    }
    return names;
  }
  std::filesystem::path folder = _resources.root();
  if (!path.empty()) {
    engine::ValidateResourcePath(path);
    folder /= std::filesystem::path(std::string(path));
  }
  std::error_code error;
  // With the error code passed in, a folder that cannot be opened yields an empty listing instead
  // of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
    names.push_back(entry.path().stem().string());
  }
  // Directory iteration has no specified order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

void AResourcesManager::DebugLog(std::string_view message) {
  if (!LogsCategory(ActiveLogs(world()), KXLogCategories::SKResourceLoad)) return;
  world().log().Info("[ServiceKit - Ressource Loader] " + std::string(message));
}

void AResourcesManager::LogLoaded(std::string_view path, std::size_t count, std::string_view typeName) {
  DebugLog(fmt::format("[{}] : {} {} load !", path, count, typeName));
}

void AResourcesManager::Update() {
  if (!_needUnload) return;
  _needUnload = false;
  _resources.ClearCache();
}

}  // namespace Korvath::ServiceKit
