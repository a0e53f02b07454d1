#pragma once
/// Vectors and colours in designer data, written as arrays of numbers: `[x, y]`, `[x, y, z]`,
/// colours `[r, g, b]` or `[r, g, b, a]` with every channel in [0, 1] (alpha defaults to 1).
/// Each reader throws DataError at the node for a wrong kind, count or range.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/resources/data_node.h"

namespace engine {

glm::vec2 AsVec2(const DataNode& node);
glm::vec3 AsVec3(const DataNode& node);
glm::vec4 AsColor(const DataNode& node);

}  // namespace engine
