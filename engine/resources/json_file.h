#pragma once
/// Reading designer data files. Every failure is a DataError naming the file.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/resources/data_document.h"

namespace engine {

/// Largest data file or text accepted, in bytes (16 MiB).
inline constexpr std::size_t kMaxDataBytes = std::size_t{16} << 20;
/// Deepest nesting of arrays and objects accepted; the whole document counts as level 1.
inline constexpr std::size_t kMaxDataDepth = 64;

/// Reads and parses `file`; errors report the file as `file.generic_string()`.
/// Throws DataError at "$" for a missing, unreadable, oversized or malformed file, and at the
/// offending path for a duplicate key or too deep nesting.
DataDocument LoadJsonFile(const std::filesystem::path& file);

/// Parses `text` as a data document, reporting errors as coming from `file`. Same rules as LoadJsonFile.
DataDocument ParseJsonText(std::string file, std::string_view text);

}  // namespace engine
