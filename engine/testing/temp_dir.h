#pragma once
/// A fresh directory under the system temporary directory for one test, removed with
/// everything in it on destruction (permissions a test took away are restored first).

#include <filesystem>
#include <string_view>

namespace engine::testing {

class TempDir {
 public:
  /// Throws std::runtime_error when no directory can be created.
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return _path; }
  std::filesystem::path operator/(std::string_view name) const { return _path / name; }
  /// Writes `bytes` to `relative` (creating folders) and returns the full path.
  std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const;

 private:
  std::filesystem::path _path;
};

}  // namespace engine::testing
