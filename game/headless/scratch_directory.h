#pragma once
/// A fresh private directory under the system's temporary folder, removed with everything in it
/// when the object goes (the save directory of a headless match that keeps nothing).

#include <filesystem>

namespace Korvath {

class ScratchDirectory {
 public:
  /// Creates "<temp>/shuriken-cup-XXXXXX"; throws std::filesystem::filesystem_error on failure.
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace Korvath
