#pragma once
/// The name-to-id function of the animator: parameters and states may be addressed by an int
/// id hashed once from their name instead of by the name itself.

#include <cstdint>
#include <string_view>

namespace engine {

/// 32-bit FNV-1a of the name's bytes, as a signed int. The same name always gives the same id
/// (in every World, build and run); a controller refuses two names that share an id.
constexpr int AnimatorNameHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

}  // namespace engine
