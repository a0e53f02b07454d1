#pragma once
/// Loads every materials document of a folder (data/resources/Materials) into a library.

#include <filesystem>

namespace engine::render {
class MaterialLibrary;
}

namespace Korvath {

class MaterialFolder {
 public:
  MaterialFolder() = delete;
  /// Loads each .json file directly in `folder`, in file-name order, into `library` (a name
  /// defined twice, across files too, is refused: DataError at the second one). Returns how
  /// many files were read; a missing folder throws DataError naming it.
  static int Load(const std::filesystem::path& folder, engine::render::MaterialLibrary& library);
};

}  // namespace Korvath
