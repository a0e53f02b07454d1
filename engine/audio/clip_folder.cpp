/*
 * Checks a resource path, then decodes the WAV files directly inside that folder into a table
 * keyed by file stem, without entering subfolders.
 */
#include "engine/audio/clip_folder.h"

#include <system_error>

#include "engine/audio/wav_file.h"
#include "engine/resources/resource_path.h"

namespace engine::audio {

ClipTable LoadClipFolder(const std::filesystem::path& root, std::string_view path) {
  ValidateResourcePath(path);
  ClipTable clips;
  const std::filesystem::path folder = root / std::filesystem::path(std::string(path));
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return clips;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    // The extension comparison is case-sensitive, so "hit.WAV" is passed over.
    if (!entry.is_regular_file(error) || entry.path().extension() != ".wav") continue;
    std::string name = entry.path().stem().string();
    clips.insert_or_assign(name, LoadWavFile(entry.path(), name));
  }
  return clips;
}

}  // namespace engine::audio
