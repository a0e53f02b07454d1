#pragma once
/// Small value checks for the game's designer records, on top of engine::DataNode's own.

#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/data_cache.h"

#include <glm/vec3.hpp>

#include "engine/resources/data_node.h"

namespace Korvath::data {

/// The document `file` of the data folder (a path relative to its root with '/' separators,
/// "pitch.json"); DataError "<root>/<file>: $: file not found" when it has none.
engine::DataNode Document(const engine::DataCache& data, std::string_view file);
/// The stems of the .json files directly in `folder` ("characters" gives "Kappa", ...), sorted.
std::vector<std::string> Stems(const engine::DataCache& data, std::string_view folder);

/// Member `key` as a float greater than 0 (tuning values the game divides by or scales with).
float Positive(const engine::DataNode& parent, std::string_view key);
/// The same, or `fallback` when the key is absent.
float Positive(const engine::DataNode& parent, std::string_view key, float fallback);
/// Member `key` as a float >= 0, or `fallback` when absent.
float NonNegative(const engine::DataNode& parent, std::string_view key, float fallback);
/// Member `key` as a float in [0, 1], or `fallback` when absent.
float Unit(const engine::DataNode& parent, std::string_view key, float fallback);
/// Member `key` as a 3D vector, or `fallback` when absent.
glm::vec3 Vec3(const engine::DataNode& parent, std::string_view key, glm::vec3 fallback);
/// Member `key` as a 3D vector whose components are all > 0.
glm::vec3 PositiveVec3(const engine::DataNode& parent, std::string_view key);

}  // namespace Korvath::data
