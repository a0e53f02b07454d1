/*
 * Checks the samples the system mixes and the gain it works out for a source. The fixture installs
 * a backend that appends every submitted frame to a vector it shares with the test, so the output
 * stays readable after the backend has been handed over. Samples are interleaved, with index 0 the
 * first left value and index 1 the first right one. The spatial tests ask for the gain directly
 * and step no frames.
 */
#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/testing/harness.h"
#include "tests/engine/audio/audio_test_support.h"

namespace engine::audio {
namespace {

using testing::ConstantClip;
using testing::RecordingBackend;

class AudioSystemTest : public ::testing::Test {
 protected:
  // The body runs after all members are initialized, so mixed already exists although it is
  // declared last.
  AudioSystemTest() { audio.SetBackend(std::make_unique<RecordingBackend>(mixed)); }

  // The clip is constant and loops, so the source adds the same value to every frame and does not
  // run out during a test.
  AudioSource& Speaker(float left, float right, float volume) {
    AudioSource& s = world.CreateObject("speaker").AddComponent<AudioSource>();
    s.SetClip(ConstantClip(kMixRate, left, right));
    s.volume = volume;
    s.loop = true;
    s.Play();
    return s;
  }

  engine::testing::Harness harness;
  World& world = harness.world();
  AudioSystem& audio = world.Get<AudioSystem>();
  // Destroyed before the harness, but the backend's own shared pointer keeps the vector alive
  // until the system lets go of it.
  std::shared_ptr<std::vector<float>> mixed = std::make_shared<std::vector<float>>();
};

TEST_F(AudioSystemTest, HandsOverOneFramesWorthOfSummedSourcesPerFrame) {
  Speaker(0.25f, -0.25f, 1.0f);
  Speaker(0.5f, 0.5f, 0.5f);
  harness.StepFrames(2);
  // 44100 / 60 gives 735 mixer frames per step, each with one value per channel.
  ASSERT_EQ(mixed->size(), 2u * 735u * kMixChannels);
  EXPECT_EQ(audio.framesAdvanced(), 2u * 735u);
  // The second speaker's 0.5 is halved by its volume, so left sums to 0.5 and right cancels to 0.
  EXPECT_FLOAT_EQ((*mixed)[0], 0.25f + 0.25f);
  EXPECT_FLOAT_EQ((*mixed)[1], -0.25f + 0.25f);
  EXPECT_FLOAT_EQ(mixed->back(), 0.0f);
}

TEST_F(AudioSystemTest, MasterVolumeScalesAndTheMixIsClipped) {
  Speaker(0.9f, -0.9f, 1.0f);
  Speaker(0.9f, -0.9f, 1.0f);
  harness.StepFrames(1);
  EXPECT_FLOAT_EQ((*mixed)[0], 1.0f);
  EXPECT_FLOAT_EQ((*mixed)[1], -1.0f);
  // Drops the first step's output, so that index 0 below belongs to the scaled one.
  mixed->clear();
  audio.SetMasterVolume(0.25f);
  harness.StepFrames(1);
  // The sum 1.8 is scaled to 0.45 before clipping; clipping first would give 0.25.
  EXPECT_FLOAT_EQ((*mixed)[0], 0.45f);
}

TEST_F(AudioSystemTest, MutedSourcesAdvanceSilently) {
  AudioSource& s = Speaker(0.5f, 0.5f, 1.0f);
  s.mute = true;
  harness.StepFrames(6);
  EXPECT_FLOAT_EQ((*mixed)[0], 0.0f);
  EXPECT_NEAR(s.time(), 0.1f, 1e-3f);
}

struct SpatialCase {
  RolloffMode mode;
  float blend;
  float distance;
  // Expected gain before the source's volume, which the test multiplies in.
  float gain;
};

class SpatialGain : public AudioSystemTest, public ::testing::WithParamInterface<SpatialCase> {};

TEST_P(SpatialGain, FollowsTheRolloffOfTheMode) {
  const SpatialCase& c = GetParam();
  world.CreateObject("ears").AddComponent<AudioListener>();
  AudioSource& s = Speaker(1.0f, 1.0f, 0.8f);
  s.spatialBlend = c.blend;
  s.minDistance = 2.0f;
  s.maxDistance = 10.0f;
  s.rolloffMode = c.mode;
  // The listener is not moved, so the position along z is the distance to it.
  s.transform().SetPosition({0.0f, 0.0f, c.distance});
  EXPECT_NEAR(audio.GainOf(s), 0.8f * c.gain, 1e-5f);
}

// With distances 2 and 10, logarithmic gives 2 / 8 = 0.25 and linear (10 - 6) / (10 - 2) = 0.5.
// The custom rows fit 1 - 2.5 / 10 = 0.75. A blend of 0.5 lands halfway between full gain and the
// spatial 0, and a blend of 0 ignores distance.
INSTANTIATE_TEST_SUITE_P(Cases, SpatialGain,
                         ::testing::Values(SpatialCase{RolloffMode::Logarithmic, 1.0f, 1.0f, 1.0f},
                                           SpatialCase{RolloffMode::Logarithmic, 1.0f, 8.0f, 0.25f},
                                           SpatialCase{RolloffMode::Linear, 1.0f, 6.0f, 0.5f},
                                           SpatialCase{RolloffMode::Linear, 1.0f, 12.0f, 0.0f},
                                           SpatialCase{RolloffMode::Custom, 1.0f, 2.5f, 0.75f},
                                           SpatialCase{RolloffMode::Custom, 1.0f, 10.0f, 0.0f},
                                           SpatialCase{RolloffMode::Custom, 0.5f, 10.0f, 0.5f},
                                           SpatialCase{RolloffMode::Linear, 0.0f, 50.0f, 1.0f}));

TEST_F(AudioSystemTest, WithoutAListenerSpatialSourcesPlayAtFullVolume) {
  AudioSource& s = Speaker(1.0f, 1.0f, 0.6f);
  s.spatialBlend = 1.0f;
  s.transform().SetPosition({100.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(audio.GainOf(s), 0.6f);
}

TEST_F(AudioSystemTest, TheNullBackendOnlyAdvancesVoices) {
  audio.SetBackend(nullptr);
  EXPECT_EQ(audio.backend().name(), "null");
  AudioSource& s = Speaker(0.5f, 0.5f, 1.0f);
  harness.StepFrames(30);
  // The recording backend was replaced before the first step, so nothing reached its vector.
  EXPECT_TRUE(mixed->empty());
  EXPECT_NEAR(s.time(), 0.5f, 1e-3f);
}

}  // namespace
}  // namespace engine::audio
