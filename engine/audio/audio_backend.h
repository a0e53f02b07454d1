#pragma once
/// Where the mixer's output goes. The World's AudioSystem starts with the null backend, so
/// every World (tests, headless runs, batch jobs) plays silently; the windowed game installs
/// the SDL backend when a sound device opens.

#include <cstddef>
#include <string_view>

namespace engine::audio {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;
  /// True when the next frames should be rendered; otherwise the mixer only advances its voices.
  virtual bool WantsSamples() const = 0;
  /// Takes `frames` interleaved stereo float frames at kMixRate (valid only during the call).
  virtual void Submit(const float* samples, std::size_t frames) = 0;
};

/// Plays nothing and renders nothing: voices still advance in time, so what a source reports
/// (playing, position) is the same with or without a device.
class NullAudioBackend final : public AudioBackend {
 public:
  std::string_view name() const override { return "null"; }
  bool WantsSamples() const override { return false; }
  void Submit(const float* /*samples*/, std::size_t /*frames*/) override {}
};

}  // namespace engine::audio
