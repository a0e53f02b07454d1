/*
 * Plays clips and one-shots on a single source and checks what it reports about itself while the
 * harness steps frames. Playback moves on only with those steps, so expected times are counted in
 * frames: 60 make up the one-second clip and 30 reach 0.5 s. Calls such as Pause, Stop or clearing
 * the clip are checked right after they return, without a step between.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/testing/harness.h"
#include "tests/engine/audio/audio_test_support.h"

namespace engine::audio {
namespace {

using testing::ConstantClip;

// One second of sound at 44.1 kHz, played in 1/60 s frames (735 mixer frames each).
class AudioSourceTest : public ::testing::Test {
 protected:
  // The order of these members matters: world refers into harness, and source is created in world.
  engine::testing::Harness harness;
  World& world = harness.world();
  AudioSource& source = world.CreateObject("speaker").AddComponent<AudioSource>();
  ClipPtr second = ConstantClip(kMixRate, 0.5f, 0.5f);
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthInUnscaledTimeEvenWhenTheGameIsFrozen) {
  source.SetClip(second);
  source.Play();
  // Game time stands still from here, yet the 30 steps below must still bring the source to 0.5 s.
  world.time().SetTimeScale(0.0f);
  harness.StepFrames(30);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
  // That makes 61 frames, one more than the clip holds, so the source has run off its end.
  harness.StepFrames(31);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PauseKeepsThePlaceAndUnPauseGoesOnFromIt) {
  source.SetClip(second);
  source.loop = true;
  source.Play();
  harness.StepFrames(12);
  source.Pause();
  const float at = source.time();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  harness.StepFrames(20);
  EXPECT_FLOAT_EQ(source.time(), at);
  source.UnPause();
  harness.StepFrames(6);
  EXPECT_TRUE(source.isPlaying());
  // Six frames are 0.1 s; the 20 paused ones add nothing.
  EXPECT_NEAR(source.time(), at + 0.1f, 1e-3f);
}

TEST_F(AudioSourceTest, LoopingMusicWrapsInsteadOfStopping) {
  source.SetClip(second);
  source.loop = true;
  source.Play();
  harness.StepFrames(90);
  EXPECT_TRUE(source.isPlaying());
  // 90 frames are 1.5 s, which wraps once and leaves 0.5 s.
  EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
}

TEST_F(AudioSourceTest, ClearingTheClipOrStoppingEndsPlayback) {
  source.SetClip(second);
  source.Play();
  harness.StepFrames(3);
  source.SetClip(nullptr);
  EXPECT_FALSE(source.isPlaying());
  source.Play();  // nothing to play
  EXPECT_FALSE(source.isPlaying());

  source.SetClip(second);
  source.Play();
  source.PlayOneShot(second);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.oneShotCount(), 0u);
}

TEST_F(AudioSourceTest, OneShotsOverlapUpToTheLimitAndReplaceTheOldest) {
  for (std::size_t i = 0; i < AudioSource::kMaxOneShots; ++i) {
    source.PlayOneShot(second);
    harness.StepFrames(1);
  }
  EXPECT_EQ(source.oneShotCount(), AudioSource::kMaxOneShots);
  // The oldest one-shot has played 8 frames; a ninth takes its place. One second after it
  // started, the second-oldest ends; six frames later only the newcomer is left.
  source.PlayOneShot(second);
  EXPECT_EQ(source.oneShotCount(), AudioSource::kMaxOneShots);
  // The second-oldest had played 7 frames, so 53 more complete its 60.
  harness.StepFrames(60 - 7);
  EXPECT_EQ(source.oneShotCount(), AudioSource::kMaxOneShots - 1);
  // The other old ones had played 6 down to 1 frames and now reach 60 or more, while the newcomer
  // stands at 59.
  harness.StepFrames(6);
  EXPECT_EQ(source.oneShotCount(), 1u);
  EXPECT_FALSE(source.isPaused());
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsItAndDestroyingItLeavesTheMixer) {
  source.SetClip(second);
  source.loop = true;
  source.Play();
  source.PlayOneShot(second);
  harness.StepFrames(1);
  ASSERT_EQ(world.Get<AudioSystem>().sourceCount(), 1u);
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.oneShotCount(), 0u);
  world.Destroy(source.gameObject());
  // The source count is read only after a step has followed the Destroy.
  harness.StepFrames(1);
  EXPECT_EQ(world.Get<AudioSystem>().sourceCount(), 0u);
}

}  // namespace
}  // namespace engine::audio
