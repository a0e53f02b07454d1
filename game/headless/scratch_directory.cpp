/*
 * Creates a uniquely named temporary directory and deletes it with its contents when the object
 * dies.
 */
#include "game/headless/scratch_directory.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace Korvath {

ScratchDirectory::ScratchDirectory() {
  const std::filesystem::path pattern = std::filesystem::temp_directory_path() / "shuriken-cup-XXXXXX";
  std::string text = pattern.string();
  // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy of the
  // pattern.
  std::vector<char> name(text.begin(), text.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    throw std::filesystem::filesystem_error("cannot create a temporary save directory", pattern,
                                            std::error_code(errno, std::generic_category()));
  }
  _path = name.data();
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(_path, ignored);
}

}  // namespace Korvath
