#pragma once
/// Loads every materials document of a folder (data/resources/Materials) into a library.

#include <filesystem>
#include <string_view>

namespace engine {
class DataCache;
namespace render {
class MaterialLibrary;
}
}  // namespace engine

namespace Korvath {

class MaterialFolder {
 public:
  MaterialFolder() = delete;
  /// Loads each .json file directly in `folder`, in file-name order, into `library` (a name
  /// defined twice, across files too, is refused: DataError at the second one). Returns how
  /// many files were read; a folder without materials throws DataError naming it.
  static int Load(const std::filesystem::path& folder, engine::render::MaterialLibrary& library);
  /// The same for `folder` of the process's parsed data folder ("resources/Materials").
  static int Load(const engine::DataCache& data, std::string_view folder, engine::render::MaterialLibrary& library);
};

}  // namespace Korvath
