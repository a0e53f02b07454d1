#pragma once
/// Moving a broken save file out of the way without losing or replacing anything.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace engine::store {

/// Suffixes of the files SQLite keeps next to a database; they travel with it when it is moved.
inline constexpr std::array<std::string_view, 3> kCompanionSuffixes{"-wal", "-shm", "-journal"};

/// `path` with `suffix` appended to its file name ("store.db" + "-wal" = "store.db-wal").
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix);

/// True when something (a file, directory or even a dangling link) has this name.
bool NameTaken(const std::filesystem::path& path);

/// Renames `db` and whichever of its companions exist to `<db>.corrupt-<unixTime>` (companions
/// keep their suffix after it, so SQLite still finds the log next to the moved file). When any of
/// those names is taken, "-1", "-2", ... is appended to the base name. Never replaces or deletes
/// anything. Returns the new path of `db` (even when only companions existed). Throws GameError
/// naming the paths when a rename fails; files already moved stay moved.
std::filesystem::path MoveAside(const std::filesystem::path& db, std::int64_t unixTime);

}  // namespace engine::store
