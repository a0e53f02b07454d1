#pragma once
/// A fresh folder under the system temporary directory, removed with everything in it at the end.

#include <filesystem>
#include <string_view>

namespace engine::testing {

class TempDataDir {
 public:
  TempDataDir();
  ~TempDataDir();
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& path() const { return _path; }
  /// Writes `text` to `relative` (creating folders) and returns the full path.
  std::filesystem::path Write(const std::filesystem::path& relative, std::string_view text) const;

 private:
  std::filesystem::path _path;
};

}  // namespace engine::testing
