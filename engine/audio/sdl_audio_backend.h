#pragma once
/// The SDL2 sound device: mixed frames are queued on the main thread (SDL_QueueAudio), so no
/// callback thread touches game data. Under SDL_AUDIODRIVER=dummy it opens without hardware.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/audio_backend.h"

namespace engine {
class Logger;
}

namespace engine::audio {

class SdlAudioBackend final : public AudioBackend {
 public:
  /// Most audio kept queued ahead of the device, in seconds; frames beyond it are dropped
  /// (a headless run that goes faster than real time never piles sound up).
  static constexpr float kMaxQueuedSeconds = 0.25f;

  /// Opens the default output device; on failure logs one warning naming SDL's reason and
  /// returns null (the caller keeps the null backend: the game runs without sound).
  static std::unique_ptr<SdlAudioBackend> Open(Logger& log);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  std::string_view name() const override { return "sdl"; }
  bool WantsSamples() const override;
  void Submit(const float* samples, std::size_t frames) override;

  /// Bytes waiting in SDL's queue.
  std::uint32_t queuedBytes() const;

 private:
  explicit SdlAudioBackend(std::uint32_t device) : _device(device) {}
  std::uint32_t _device;
};

}  // namespace engine::audio
