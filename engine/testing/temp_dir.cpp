/*
 * Gives a test its own directory, fills it with files through Write and deletes it all at the end
 * of its life.
 */
#include "engine/testing/temp_dir.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device entropy;
  for (int attempt = 0; attempt < 16; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("shuriken-test-" + std::to_string(getpid()) + "-" +
                                                      std::to_string(counter++) + "-" + std::to_string(entropy()));
    std::error_code ec;
    // Returns false without an error when the directory already exists, so an existing one is not
    // taken over; another name is tried, up to 16 times.
    if (fs::create_directory(candidate, ec)) {
      _path = std::move(candidate);
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary test directory");
}

TempDir::~TempDir() {
  std::error_code ec;
  // Rights a test took away are put back first, or the contents might not be listed or deleted.
  // Errors go to ec, since a destructor must not throw.
  fs::permissions(_path, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(_path, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Done before the iterator steps into this directory.
    if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(_path, ec);
}

fs::path TempDir::Write(const fs::path& relative, std::string_view bytes) const {
  const fs::path file = _path / relative;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}

}  // namespace engine::testing
