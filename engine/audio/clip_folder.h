#pragma once
/// Sound folders loaded by resource path: "Sounds/Effects" is every `*.wav` file directly in
/// <resources root>/Sounds/Effects/, each clip named after its file without the extension.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine::audio {

/// Clips by name, in name order.
using ClipTable = std::map<std::string, ClipPtr, std::less<>>;

/// Loads the folder `path` (a resource path, checked by ValidateResourcePath) under `root`.
/// A missing folder gives an empty table; a file that does not decode throws GameError naming it.
ClipTable LoadClipFolder(const std::filesystem::path& root, std::string_view path);

}  // namespace engine::audio
