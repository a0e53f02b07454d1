/*
 * Loads the JSON documents directly in a folder into a material library. The path overload parses
 * the folder and then reads from its root by passing an empty folder name; the other reads a
 * subfolder of data already parsed.
 */
#include "game/core/material_folder.h"

#include <string>

#include "engine/render/material_library.h"
#include "engine/resources/data_cache.h"
#include "engine/resources/data_error.h"
#include "engine/resources/data_node.h"
#include "game/core/data_checks.h"

namespace Korvath {

int MaterialFolder::Load(const std::filesystem::path& folder, engine::render::MaterialLibrary& library) {
  std::error_code error;
  // With an error_code the test returns false instead of throwing filesystem_error, so a bad path
  // is reported as a DataError.
  if (!std::filesystem::is_directory(folder, error)) {
    throw engine::DataError(folder.generic_string(), "$", "materials folder not found");
  }
  return Load(*engine::DataCache::LoadFolder(folder), "", library);
}

int MaterialFolder::Load(const engine::DataCache& data, std::string_view folder,
                         engine::render::MaterialLibrary& library) {
  const std::vector<std::string> names = data::Stems(data, folder);
  if (names.empty()) {
    throw engine::DataError((data.root() / std::string(folder)).generic_string(), "$", "no materials in this folder");
  }
  const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
  for (const std::string& name : names) library.Load(data::Document(data, prefix + name + ".json"));
  return static_cast<int>(names.size());
}

}  // namespace Korvath
