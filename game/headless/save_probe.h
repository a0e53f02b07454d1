#pragma once
/// Checks, before the store opens, that a save directory can be written: it is created when
/// missing, then a probe file is created in it and removed again. An existing store.db must be
/// writable too. Nothing already in the directory is touched.

#include <filesystem>
#include <optional>
#include <string>

namespace Korvath {

/// Why `directory` cannot be used for saves ("is not a directory", "Permission denied"...),
/// or nothing when it can.
std::optional<std::string> ProbeSaveDirectory(const std::filesystem::path& directory);

}  // namespace Korvath
