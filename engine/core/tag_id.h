#pragma once
/// The id of an interned object tag (see tags.h).

#include <cstdint>

namespace engine {

using TagId = std::uint32_t;

}  // namespace engine
