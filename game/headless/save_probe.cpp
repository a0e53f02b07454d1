/*
 * Tests a save directory by creating a file in it, and returns the first obstacle met as a short
 * phrase.
 */
#include "game/headless/save_probe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace Korvath {

std::optional<std::string> ProbeSaveDirectory(const std::filesystem::path& directory) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(directory, error);
  // create_directories also returns false when there was nothing to create, so only a set error
  // counts as failure.
  if (fs::exists(status)) {
    if (!fs::is_directory(status)) return std::string("is not a directory");
  } else if (!fs::create_directories(directory, error) && error) {
    return "cannot be created: " + error.message();
  }
  // A probe file of our own, created exclusively so that nothing that exists is overwritten.
  const fs::path probe = directory / (".shuriken-cup-probe-" + std::to_string(getpid()));
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot be written: " + std::string(std::strerror(errno));
  const bool written = write(fd, "", 0) == 0;
  close(fd);
  // Removed before the result is looked at, so a failed write leaves no file behind.
  unlink(probe.c_str());
  if (!written) return std::string("cannot be written");
  const fs::path store = directory / "store.db";
  // A missing store.db is no obstacle; an existing one is asked about with access, without opening
  // it.
  if (fs::exists(store, error) && access(store.c_str(), W_OK) != 0) {
    return "holds a store.db that cannot be written: " + std::string(std::strerror(errno));
  }
  return std::nullopt;
}

}  // namespace Korvath
