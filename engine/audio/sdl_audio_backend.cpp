/*
 * Opens an SDL audio device and pushes mixed frames into its queue, with a cap on how much may
 * wait there. Open starts the audio subsystem and then the device, undoing the first step if the
 * second fails; the destructor releases both in reverse order.
 */
#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace engine::audio {
namespace {

constexpr std::uint32_t kBytesPerFrame = kMixChannels * sizeof(float);
constexpr std::uint32_t kMaxQueuedBytes =
    static_cast<std::uint32_t>(SdlAudioBackend::kMaxQueuedSeconds * kMixRate) * kBytesPerFrame;

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(Logger& log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.Warn(fmt::format("audio: no sound driver ({}); playing without sound", SDL_GetError()));
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = kMixChannels;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // Allowing no changes (the last 0) makes SDL convert for the hardware itself, so `have` needs no
  // checking.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    log.Warn(fmt::format("audio: no sound device ({}); playing without sound", SDL_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens devices paused; until this call the queue would not drain.
  SDL_PauseAudioDevice(device, 0);
  log.Info(fmt::format("audio: sound device open through the '{}' driver", SDL_GetCurrentAudioDriver()));
  return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(device));
}

SdlAudioBackend::~SdlAudioBackend() {
  SDL_CloseAudioDevice(_device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::uint32_t SdlAudioBackend::queuedBytes() const { return SDL_GetQueuedAudioSize(_device); }

bool SdlAudioBackend::WantsSamples() const { return queuedBytes() < kMaxQueuedBytes; }

void SdlAudioBackend::Submit(const float* samples, std::size_t frames) {
  // The limit is tested before queuing, so one submission may overshoot it by its own length.
  if (frames == 0 || !WantsSamples()) return;
  SDL_QueueAudio(_device, samples, static_cast<std::uint32_t>(frames) * kBytesPerFrame);
}

}  // namespace engine::audio
