#include "game/core/material_folder.h"

#include <algorithm>
#include <vector>

#include "engine/render/material_library.h"
#include "engine/resources/data_error.h"
#include "engine/resources/data_node.h"
#include "engine/resources/json_file.h"

namespace Korvath {

int MaterialFolder::Load(const std::filesystem::path& folder, engine::render::MaterialLibrary& library) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    throw engine::DataError(folder.generic_string(), "$", "materials folder not found");
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) library.Load(engine::LoadJsonFile(file).Root());
  return static_cast<int>(files.size());
}

}  // namespace Korvath
