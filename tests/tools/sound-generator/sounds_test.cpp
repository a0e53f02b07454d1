/*
 * Regenerates the sounds in memory and holds the committed WAV files against them, then checks
 * level and length of the raw samples and loads the folders through the engine's own clip loader.
 * Only the first and last tests touch the disk; the middle one judges the generator's output
 * alone.
 */
#include "tools/sound-generator/sounds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/clip_folder.h"
#include "engine/audio/wav_writer.h"
#include "tools/sound-generator/synth.h"

namespace shuriken::sound {
namespace {

const std::filesystem::path kSounds = std::filesystem::path(SHURIKEN_DATA_DIR) / "resources" / "Sounds";

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The committed sound files are what the generator writes today: same files, same header, and
// every sample within one step of 16-bit rounding (libm may differ in the last bit).
TEST(SoundGenerator, CommittedFilesAreItsOutput) {
  std::set<std::string> expected;
  for (const GeneratedSound& sound : GenerateAll()) {
    expected.insert(sound.file);
    const std::vector<std::uint8_t> fresh = engine::audio::EncodeWav16(sound.pcm, kRate, 1);
    const std::vector<std::uint8_t> committed = ReadBytes(kSounds / sound.file);
    // Equal sizes must be established first, because the loops below index `committed` by
    // positions taken from `fresh`.
    ASSERT_EQ(committed.size(), fresh.size()) << sound.file;
    ASSERT_TRUE(std::equal(fresh.begin(), fresh.begin() + 44, committed.begin())) << sound.file << " header";
    int worst = 0;
    for (std::size_t i = 44; i + 1 < fresh.size(); i += 2) {
      // Samples are stored low byte first, and the cast restores the sign: bytes FF FF join to
      // 65535 and become -1.
      const auto a = static_cast<std::int16_t>(fresh[i] | (fresh[i + 1] << 8));
      const auto b = static_cast<std::int16_t>(committed[i] | (committed[i + 1] << 8));
      worst = std::max(worst, std::abs(a - b));
    }
    EXPECT_LE(worst, 1) << sound.file;
  }
  std::set<std::string> onDisk;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSounds)) {
    // The relative path with forward slashes matches the form of GeneratedSound::file, such as
    // "Effects/kick.wav", on every platform.
    if (entry.is_regular_file()) onDisk.insert(std::filesystem::relative(entry.path(), kSounds).generic_string());
  }
  EXPECT_EQ(onDisk, expected) << "files under Sounds that the generator does not make, or that are missing";
}

TEST(SoundGenerator, EverySoundIsAudibleAndNotClipped) {
  for (const GeneratedSound& sound : GenerateAll()) {
    int peak = 0;
    // Widening to int first keeps abs defined for -32768, whose positive value does not fit 16
    // bits.
    for (std::int16_t s : sound.pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 16000) << sound.file;
    EXPECT_LT(peak, 32767) << sound.file;
    // A fiftieth of the rate is 20 ms of samples, below the shortest recipe, the 50 ms button
    // click.
    EXPECT_GT(sound.pcm.size(), static_cast<std::size_t>(kRate) / 50) << sound.file;
  }
}

TEST(SoundGenerator, TheShippedFoldersLoadAsTheGamesEffectsAndMusic) {
  const auto root = std::filesystem::path(SHURIKEN_DATA_DIR) / "resources";
  const engine::audio::ClipTable effects = engine::audio::LoadClipFolder(root, "Sounds/Effects");
  for (const char* name : {"kick", "pass", "shoot", "whistle", "goal", "tackle", "cast", "hand_sign", "button_click"})
    EXPECT_TRUE(effects.contains(name)) << name;
  const engine::audio::ClipTable musics = engine::audio::LoadClipFolder(root, "Sounds/Musics");
  EXPECT_EQ(musics.size(), 2u);
  // The loops last 5 s (8 beats at 96 per minute) and 7.5 s (16 beats at 128).
  for (const auto& [name, clip] : musics) EXPECT_GT(clip->length(), 4.0f) << name;
}

}  // namespace
}  // namespace shuriken::sound
