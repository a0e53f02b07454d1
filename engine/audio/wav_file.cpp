/*
 * Loads a WAV file through SDL, runs it through an audio stream that converts sample format,
 * channel count and rate, and wraps the result in a clip. SDL failures become a GameError through
 * Fail, and the buffer and the stream have owners that free them when that exception leaves the
 * function.
 */
#include "engine/audio/wav_file.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/error.h"

namespace engine::audio {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, std::string_view why) {
  throw GameError(fmt::format("{}: cannot load sound: {}", file.string(), why));
}

struct WavBuffer {
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  ~WavBuffer() {
    if (data) SDL_FreeWAV(data);
  }
};

struct StreamDeleter {
  void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

}  // namespace

ClipPtr LoadWavFile(const std::filesystem::path& file, std::string name) {
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) Fail(file, SDL_GetError());
  SDL_AudioSpec spec{};
  WavBuffer wav;
  // The 1 hands `rw` over to SDL, which closes it on failure too, so it must not be closed here.
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &wav.data, &wav.bytes)) Fail(file, SDL_GetError());

  std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(
      SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, kMixChannels, kMixRate));
  if (!stream) Fail(file, SDL_GetError());
  // The resampler keeps back the last few hundred input frames even when flushed: feed a tenth
  // of a second of silence after the sound and cut the output to the sound's own length.
  const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  if (frameBytes <= 0 || spec.freq <= 0) Fail(file, "unsupported sample layout");
  const std::size_t inputFrames = wav.bytes / static_cast<Uint32>(frameBytes);
  // Adding half the divisor rounds to the nearest frame: 3 input frames at twice the mix rate come
  // to 1.5 and are kept as 2.
  const auto expectedFrames = static_cast<std::size_t>(
      (static_cast<std::uint64_t>(inputFrames) * kMixRate + static_cast<std::uint64_t>(spec.freq) / 2) /
      static_cast<std::uint64_t>(spec.freq));
  // Dividing first keeps the padding to whole frames: 11025 Hz gives 1102 of them.
  const std::vector<Uint8> padding(static_cast<std::size_t>(spec.freq / 10 * frameBytes), spec.silence);
  if (SDL_AudioStreamPut(stream.get(), wav.data, static_cast<int>(wav.bytes)) != 0 ||
      SDL_AudioStreamPut(stream.get(), padding.data(), static_cast<int>(padding.size())) != 0 ||
      SDL_AudioStreamFlush(stream.get()) != 0)
    Fail(file, SDL_GetError());

  // The stream hands converted data over in pieces; take them until it is empty.
  std::vector<float> samples;
  while (const int available = SDL_AudioStreamAvailable(stream.get())) {
    const std::size_t at = samples.size();
    samples.resize(at + static_cast<std::size_t>(available) / sizeof(float));
    const int got = SDL_AudioStreamGet(stream.get(), samples.data() + at, available);
    // Getting nothing while data is reported available would otherwise repeat this loop forever.
    if (got <= 0) Fail(file, got < 0 ? SDL_GetError() : "conversion stalled");
    samples.resize(at + static_cast<std::size_t>(got) / sizeof(float));
  }
  // Cuts off what the padding produced, or fills up with silence if the conversion came out short.
  samples.resize(expectedFrames * kMixChannels, 0.0f);
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

}  // namespace engine::audio
