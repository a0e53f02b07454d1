/*
 * Checks how MixVoice moves a voice through its clip and what it adds to an interleaved stereo
 * buffer. A voice is started on a small clip with known samples, passed once to MixVoice for a
 * number of output frames, and then its position and playing flag or the buffer are compared. A
 * null buffer advances the voice without mixing, and must leave it in the same state.
 */
#include "engine/audio/voice.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/audio/audio_test_support.h"

namespace engine::audio {
namespace {

using testing::ConstantClip;
using testing::RampClip;

struct AdvanceCase {
  const char* name;
  bool loop;
  float pitch;
  std::size_t outputFrames;
  bool playingAfter;
  // Counted in clip frames, not output frames, and not checked when the voice is expected to stop.
  double positionAfter;
};

class VoiceAdvance : public ::testing::TestWithParam<AdvanceCase> {};

// A 100-frame clip advanced with and without an output buffer ends in the same state.
TEST_P(VoiceAdvance, SameStateWhetherMixedOrOnlyAdvanced) {
  const AdvanceCase& c = GetParam();
  for (bool render : {true, false}) {
    Voice voice;
    voice.Start(ConstantClip(100, 0.5f, -0.25f), 1.0f);
    std::vector<float> out(c.outputFrames * 2, 0.0f);
    MixVoice(voice, c.loop, c.pitch, 1.0f, render ? out.data() : nullptr, c.outputFrames);
    EXPECT_EQ(voice.playing, c.playingAfter) << c.name << (render ? " mixed" : " advanced");
    if (c.playingAfter) {
      EXPECT_NEAR(voice.position, c.positionAfter, 1e-9) << c.name;
    }
  }
}

// The position is outputFrames times pitch, less whole clip lengths when looping: 230 frames over
// a 100-frame clip wrap twice and leave 30. Without looping, reaching frame 100 exactly already
// stops the voice.
INSTANTIATE_TEST_SUITE_P(Cases, VoiceAdvance,
                         ::testing::Values(AdvanceCase{"part of the clip", false, 1.0f, 60, true, 60.0},
                                           AdvanceCase{"exactly its end", false, 1.0f, 100, false, 0.0},
                                           AdvanceCase{"past its end", false, 1.0f, 150, false, 0.0},
                                           AdvanceCase{"looping wraps", true, 1.0f, 150, true, 50.0},
                                           AdvanceCase{"looping twice", true, 1.0f, 230, true, 30.0},
                                           AdvanceCase{"double pitch ends at half", false, 2.0f, 50, false, 0.0},
                                           AdvanceCase{"half pitch lasts twice", false, 0.5f, 150, true, 75.0}),
                         [](const auto& param) {
                           // gtest does not accept spaces in parameter names, so they become
                           // underscores.
                           std::string n = param.param.name;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

TEST(Voice, MixesWithGainUntilTheClipEndsThenAddsNothing) {
  Voice voice;
  voice.Start(ConstantClip(40, 0.5f, -0.25f), 1.0f);
  // Filled with 0.1 instead of zero so that adding to the buffer can be told from overwriting it.
  std::vector<float> out(60 * 2, 0.1f);
  MixVoice(voice, false, 1.0f, 0.5f, out.data(), 60);
  // Left is 0.5 at gain 0.5, so 0.25 is added; right is -0.25 at the same gain, so 0.125 is taken
  // away.
  EXPECT_FLOAT_EQ(out[0], 0.1f + 0.25f);
  EXPECT_FLOAT_EQ(out[1], 0.1f - 0.125f);
  EXPECT_FLOAT_EQ(out[39 * 2], 0.35f);
  EXPECT_FLOAT_EQ(out[40 * 2], 0.1f);  // the clip is over: the buffer keeps what it had
  EXPECT_FALSE(voice.playing);
}

TEST(Voice, InterpolatesBetweenFramesAtLowPitch) {
  Voice voice;
  voice.Start(RampClip(10), 1.0f);
  std::vector<float> out(4 * 2, 0.0f);
  // At pitch 0.5 the four output frames read clip positions 0, 0.5, 1 and 1.5. The odd ones fall
  // between two clip frames and need interpolation.
  MixVoice(voice, false, 0.5f, 1.0f, out.data(), 4);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[2], 0.5f);
  EXPECT_FLOAT_EQ(out[3], -0.5f);
  EXPECT_FLOAT_EQ(out[6], 1.5f);
}

TEST(Voice, PausedOrEmptyVoicesStayWhereTheyAre) {
  Voice paused;
  paused.Start(ConstantClip(100, 1.0f, 1.0f), 1.0f);
  // Pausing is separate from stopping: the voice still counts as playing but neither moves nor
  // adds samples.
  paused.paused = true;
  std::vector<float> out(10 * 2, 0.0f);
  MixVoice(paused, false, 1.0f, 1.0f, out.data(), 10);
  EXPECT_EQ(paused.position, 0.0);
  EXPECT_TRUE(paused.playing);
  EXPECT_EQ(out[0], 0.0f);

  Voice empty;
  empty.Start(ConstantClip(0, 1.0f, 1.0f), 1.0f);
  // Looping is on, yet a clip without frames has no length to wrap by, so the voice must not be
  // left playing.
  MixVoice(empty, true, 1.0f, 1.0f, out.data(), 10);
  EXPECT_FALSE(empty.playing);
}

}  // namespace
}  // namespace engine::audio
