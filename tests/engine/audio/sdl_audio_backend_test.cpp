/*
 * Runs the SDL output against SDL's dummy driver, so no sound hardware is needed. Each test sets
 * the driver variable before it opens a backend, because SDL reads it when its audio starts. One
 * test submits samples by hand, one asks for a driver that does not exist and expects a null
 * backend plus a warning, and the last lets the world's audio system mix a playing source into the
 * device.
 */
#include "engine/audio/sdl_audio_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/testing/harness.h"
#include "engine/testing/log_capture.h"
#include "tests/engine/audio/audio_test_support.h"

namespace engine::audio {
namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    // Copied into a string at once, since the pointer from getenv may go stale when setenv changes
    // the variable.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) _old = old;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    // Unset and empty are different states, hence the optional: a variable that was not set before
    // is removed again.
    if (_old)
      setenv("SDL_AUDIODRIVER", _old->c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::optional<std::string> _old;
};

TEST(SdlAudioBackend, TheDummyDriverTakesTheMixAndStopsQueueingWhenFarAhead) {
  AudioDriver driver("dummy");
  Logger log("audio", false);
  std::unique_ptr<SdlAudioBackend> backend = SdlAudioBackend::Open(log);
  ASSERT_NE(backend, nullptr);
  EXPECT_EQ(backend->name(), "sdl");
  EXPECT_TRUE(backend->WantsSamples());
  // One second of interleaved samples. Submit takes its count in frames, not floats.
  const std::vector<float> second(static_cast<std::size_t>(kMixRate) * kMixChannels, 0.1f);
  backend->Submit(second.data(), kMixRate);
  EXPECT_GT(backend->queuedBytes(), 0u);
  EXPECT_FALSE(backend->WantsSamples());
  const std::uint32_t queued = backend->queuedBytes();
  backend->Submit(second.data(), kMixRate);  // dropped: a quarter second is queued already
  // Less is allowed too, because the device may drain the queue between the two calls.
  EXPECT_LE(backend->queuedBytes(), queued);
}

TEST(SdlAudioBackend, WithoutADeviceTheGamePlaysSilentlyAndSaysSo) {
  AudioDriver driver("no-such-driver");
  Logger log("audio", false);
  engine::testing::LogCapture capture(log);
  EXPECT_EQ(SdlAudioBackend::Open(log), nullptr);
  EXPECT_TRUE(capture.Contains("playing without sound", LogLevel::Warn));
}

TEST(SdlAudioBackend, TheWorldsMixerFeedsTheDevice) {
  AudioDriver driver("dummy");
  engine::testing::Harness harness;
  AudioSystem& audio = harness.world().Get<AudioSystem>();
  std::unique_ptr<SdlAudioBackend> backend = SdlAudioBackend::Open(harness.world().log());
  ASSERT_NE(backend, nullptr);
  // Taken before the move, which hands ownership to the audio system and leaves `backend` null.
  SdlAudioBackend& device = *backend;
  audio.SetBackend(std::move(backend));
  AudioSource& source = harness.world().CreateObject("speaker").AddComponent<AudioSource>();
  source.SetClip(testing::ConstantClip(kMixRate, 0.2f, 0.2f));
  source.Play();
  harness.StepFrames(1);
  EXPECT_GT(device.queuedBytes(), 0u);
}

}  // namespace
}  // namespace engine::audio
