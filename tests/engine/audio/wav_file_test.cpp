/*
 * Checks that 16-bit WAV data turns into stereo clips at the mix rate, and how loading fails.
 * Sounds are encoded in memory or written to a temporary folder, then read back singly with
 * LoadWavFile or together with LoadClipFolder. A sound that cannot be read raises a GameError
 * naming its file, a folder path that leaves the resource root raises ArgumentOutOfRange, and a
 * folder that does not exist gives an empty table.
 */
#include "engine/audio/wav_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/clip_folder.h"
#include "engine/audio/wav_writer.h"
#include "engine/core/error.h"
#include "engine/testing/temp_dir.h"

namespace engine::audio {
namespace {

// Built from the iterator range, so zero bytes inside the WAV data do not cut the string short.
std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct FormatCase {
  int rate;
  int channels;
};

class WavRoundTrip : public ::testing::TestWithParam<FormatCase> {};

// Half a second written at any common layout comes back as half a second of stereo at the mix
// rate, with the values and the channel order kept.
TEST_P(WavRoundTrip, DecodesToTheMixFormat) {
  const FormatCase& c = GetParam();
  engine::testing::TempDir dir;
  std::vector<std::int16_t> pcm;
  const int frames = c.rate / 2;
  for (int i = 0; i < frames; ++i) {
    // Full scale is 32768, so 16384 decodes to 0.5 and -8192 to -0.25.
    pcm.push_back(16384);                       // left (or mono) = 0.5
    if (c.channels == 2) pcm.push_back(-8192);  // right = -0.25
  }
  const auto file = dir / "tone.wav";
  WriteWav16(file, pcm, c.rate, c.channels);

  const ClipPtr clip = LoadWavFile(file, "tone");
  EXPECT_EQ(clip->name(), "tone");
  // Integer arithmetic rounds down: at 11025 Hz, 5512 frames become 22048. The largest product,
  // 24000 times 44100, still fits in an int.
  EXPECT_EQ(clip->frames(), static_cast<std::size_t>(frames * kMixRate / c.rate));
  // Measured in the middle, away from the ends, where resampling has no neighbouring frames on one
  // side.
  const std::size_t middle = clip->frames() / 2;
  EXPECT_NEAR(clip->samples()[2 * middle], 0.5f, 5e-3f);
  // A mono file must give the same value in both channels.
  EXPECT_NEAR(clip->samples()[2 * middle + 1], c.channels == 2 ? -0.25f : 0.5f, 5e-3f);
}

INSTANTIATE_TEST_SUITE_P(Layouts, WavRoundTrip,
                         ::testing::Values(FormatCase{22050, 1}, FormatCase{44100, 1}, FormatCase{44100, 2},
                                           FormatCase{48000, 2}, FormatCase{11025, 1}));

TEST(LoadWavFile, FilesThatAreNotSoundNameTheFile) {
  engine::testing::TempDir dir;
  const auto garbage = dir.Write("garbage.wav", "this is not a RIFF file at all");
  std::vector<std::uint8_t> cut = EncodeWav16(std::vector<std::int16_t>(100, 1), 22050, 1);
  // Twenty bytes hold the 12-byte RIFF header and the 8-byte chunk header, but none of the format
  // fields.
  cut.resize(20);  // the header stops inside the format chunk
  const auto truncated = dir.Write("cut.wav", AsText(cut));
  for (const auto& file : {garbage, truncated, dir / "missing.wav"}) {
    try {
      LoadWavFile(file, "x");
      // ADD_FAILURE does not leave the test, so the remaining files are still tried.
      ADD_FAILURE() << file << " loaded";
    } catch (const GameError& error) {
      EXPECT_NE(std::string(error.what()).find(file.string() + ": cannot load sound: "), std::string::npos)
          << error.what();
    }
  }
}

TEST(LoadClipFolder, LoadsTheWavFilesDirectlyInTheFolderByName) {
  engine::testing::TempDir dir;
  // 2205 frames at 22050 Hz last 0.1 s, which makes 4410 frames at the 44100 Hz mix rate.
  const std::string wav = AsText(EncodeWav16(std::vector<std::int16_t>(2205, 100), 22050, 1));
  dir.Write("Sounds/Effects/whistle.wav", wav);
  dir.Write("Sounds/Effects/kick.wav", wav);
  dir.Write("Sounds/Effects/readme.txt", "not a sound");
  dir.Write("Sounds/Effects/deeper/pass.wav", wav);

  const ClipTable clips = LoadClipFolder(dir.path(), "Sounds/Effects");
  ASSERT_EQ(clips.size(), 2u);
  // Clips are keyed by file name without the extension and come out in name order, though whistle
  // was written first. The text file and the sound in the subfolder are left out.
  EXPECT_EQ(clips.begin()->first, "kick");
  EXPECT_EQ(clips.rbegin()->first, "whistle");
  EXPECT_EQ(clips.at("kick")->frames(), 4410u);
  EXPECT_TRUE(LoadClipFolder(dir.path(), "Sounds/Musics").empty());
}

TEST(LoadClipFolder, RefusesPathsOutsideTheResourcesAndReportsBrokenFiles) {
  engine::testing::TempDir dir;
  EXPECT_THROW(LoadClipFolder(dir.path(), "../Sounds"), ArgumentOutOfRange);
  EXPECT_THROW(LoadClipFolder(dir.path(), "/etc"), ArgumentOutOfRange);
  // Four bytes carry the RIFF tag and nothing else, so the file has the right extension but cannot
  // be decoded. One such file makes the whole folder load throw.
  const auto broken = dir.Write("Sounds/Effects/broken.wav", "RIFF");
  try {
    LoadClipFolder(dir.path(), "Sounds/Effects");
    ADD_FAILURE() << "a broken file loaded";
  } catch (const GameError& error) {
    EXPECT_NE(std::string(error.what()).find(broken.string()), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace engine::audio
