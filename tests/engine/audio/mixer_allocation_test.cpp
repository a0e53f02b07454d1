// Steady play: mixing frames allocates nothing, with or without an output that wants samples.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/harness.h"
#include "tests/engine/audio/audio_test_support.h"

namespace engine::audio {
namespace {

// Asks for samples so that mixing really runs, but keeps just one value, so the output itself
// allocates nothing. An empty submit is not read.
class DiscardingBackend final : public AudioBackend {
 public:
  std::string_view name() const override { return "discarding"; }
  bool WantsSamples() const override { return true; }
  void Submit(const float* samples, std::size_t frames) override { last = frames ? samples[0] : 0.0f; }
  float last = 0.0f;
};

TEST(MixerAllocations, FramesOfMusicAndOneShotsAllocateNothing) {
  for (bool render : {false, true}) {
    engine::testing::Harness harness;
    World& world = harness.world();
    if (render) world.Get<AudioSystem>().SetBackend(std::make_unique<DiscardingBackend>());
    // A quarter second is 15 steps, so the music wraps several times while counted, and one-shots
    // started every 10 steps overlap in pairs.
    const ClipPtr clip = testing::ConstantClip(kMixRate / 4, 0.1f, 0.1f);
    AudioSource& music = world.CreateObject("music").AddComponent<AudioSource>();
    music.SetClip(clip);
    music.loop = true;
    music.Play();
    AudioSource& effects = world.CreateObject("effects").AddComponent<AudioSource>();
    effects.spatialBlend = 1.0f;
    world.CreateObject("ears").AddComponent<AudioListener>();
    // Setup and the first frames may allocate; counting starts after them.
    harness.StepFrames(5);

    engine::testing::AllocationCounter counter;
    for (int i = 0; i < 120; ++i) {
      if (i % 10 == 0) effects.PlayOneShot(clip);
      harness.StepFrames(1);
    }
    // Stopped before the checks, so that building their messages is not counted.
    counter.Stop();
    EXPECT_EQ(counter.count(), 0) << (render ? "rendering" : "advancing only");
    EXPECT_TRUE(music.isPlaying());
  }
}

}  // namespace
}  // namespace engine::audio
