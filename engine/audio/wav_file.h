#pragma once
/// Reading WAV files into clips (SDL decodes them; any PCM or float layout SDL reads is
/// converted to the mixer's format). Needs no audio device and no SDL_Init.

#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine::audio {

/// Decodes `file` into a clip named `name`. Throws GameError "<file>: cannot load sound: <why>"
/// when the file is missing, is not a WAV file SDL can read, or cannot be converted.
ClipPtr LoadWavFile(const std::filesystem::path& file, std::string name);

}  // namespace engine::audio
