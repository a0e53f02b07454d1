#include "engine/store/move_aside.h"

#include <fcntl.h>
#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/core/error.h"

namespace engine::store {

namespace fs = std::filesystem;

namespace {

/// rename() that fails with EEXIST instead of replacing the target.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot refuse to replace; check first (a narrow race on a rare path).
  if (NameTaken(to)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool SetIsFree(const fs::path& base) {
  if (NameTaken(base)) return false;
  for (std::string_view suffix : kCompanionSuffixes) {
    if (NameTaken(WithSuffix(base, suffix))) return false;
  }
  return true;
}

fs::path FreeBase(const fs::path& db, std::int64_t unixTime, int& attempt) {
  const fs::path first = WithSuffix(db, fmt::format(".corrupt-{}", unixTime));
  for (;; ++attempt) {
    fs::path candidate = attempt == 0 ? first : WithSuffix(first, fmt::format("-{}", attempt));
    if (SetIsFree(candidate)) return candidate;
  }
}

[[noreturn]] void ThrowRenameFailed(const fs::path& from, const fs::path& to, int error) {
  throw GameError(fmt::format("Could not move {} to {}: {}", from.string(), to.string(), std::strerror(error)));
}

}  // namespace

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

bool NameTaken(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  // Anything but a clean "not found" counts as taken, so an unreadable name is never reused.
  return status.type() != fs::file_type::not_found;
}

fs::path MoveAside(const fs::path& db, std::int64_t unixTime) {
  int attempt = 0;
  fs::path base = FreeBase(db, unixTime, attempt);
  if (NameTaken(db)) {
    // Another writer may take the chosen name between the check and the rename: try the next one.
    for (int error = RenameNoReplace(db, base); error != 0; error = RenameNoReplace(db, base)) {
      if (error != EEXIST) ThrowRenameFailed(db, base, error);
      ++attempt;
      base = FreeBase(db, unixTime, attempt);
    }
  }
  for (std::string_view suffix : kCompanionSuffixes) {
    const fs::path from = WithSuffix(db, suffix);
    if (!NameTaken(from)) continue;
    const fs::path to = WithSuffix(base, suffix);
    if (const int error = RenameNoReplace(from, to); error != 0) ThrowRenameFailed(from, to, error);
  }
  return base;
}

}  // namespace engine::store
