#pragma once
/// The game's sound effects and music loops, as recipes for the synthesiser.

#include <cstdint>
#include <string>
#include <vector>

namespace shuriken::sound {

struct GeneratedSound {
  std::string file;               ///< relative to the "Sounds" resource folder, e.g. "Effects/kick.wav"
  std::vector<std::int16_t> pcm;  ///< mono, 16-bit, at kRate
};

/// Every sound, in a fixed order (effects first, then music).
std::vector<GeneratedSound> GenerateAll();

}  // namespace shuriken::sound
