// sound-generator: writes the game's sound effects and music loops as WAV files.
//   sound-generator DIR     writes DIR/Effects/*.wav and DIR/Musics/*.wav
// The committed files under data/resources/Sounds are this program's output.

#include <cstdio>
#include <exception>
#include <filesystem>

#include "engine/audio/wav_writer.h"
#include "tools/sound-generator/sounds.h"
#include "tools/sound-generator/synth.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: sound-generator DIR (e.g. data/resources/Sounds)\n", stderr);
    return 2;
  }
  try {
    const std::filesystem::path root = argv[1];
    for (const shuriken::sound::GeneratedSound& sound : shuriken::sound::GenerateAll()) {
      const std::filesystem::path file = root / sound.file;
      std::filesystem::create_directories(file.parent_path());
      engine::audio::WriteWav16(file, sound.pcm, shuriken::sound::kRate, 1);
      std::printf("%s\n", file.string().c_str());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sound-generator: %s\n", error.what());
    return 1;
  }
  return 0;
}
