#pragma once
/// Resource paths name a data file under the resources folder without its extension:
/// "Maps/Map0" is <root>/Maps/Map0.json.

#include <string_view>

namespace engine {

/// Throws ArgumentOutOfRange naming `path` unless it is a relative path of non-empty segments
/// separated by '/', made of letters, digits, '_', '-', '.' and spaces, with no "." or ".."
/// segment and no ".json" ending.
void ValidateResourcePath(std::string_view path);

}  // namespace engine
