#pragma once
// Clips and an output that records what the mixer hands it, for the audio tests.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

namespace engine::audio::testing {

/// A clip of `frames` frames holding `left` / `right` in every frame.
inline ClipPtr ConstantClip(std::size_t frames, float left, float right, std::string name = "constant") {
  std::vector<float> samples;
  for (std::size_t i = 0; i < frames; ++i) {
    samples.push_back(left);
    samples.push_back(right);
  }
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

/// A clip whose frame i holds (i, -i).
inline ClipPtr RampClip(std::size_t frames) {
  std::vector<float> samples;
  for (std::size_t i = 0; i < frames; ++i) {
    samples.push_back(static_cast<float>(i));
    samples.push_back(-static_cast<float>(i));
  }
  return std::make_shared<const AudioClip>("ramp", std::move(samples));
}

/// Wants every frame and keeps them all (shared so a test can read it after handing it over).
class RecordingBackend final : public AudioBackend {
 public:
  explicit RecordingBackend(std::shared_ptr<std::vector<float>> out) : _out(std::move(out)) {}
  std::string_view name() const override { return "recording"; }
  bool WantsSamples() const override { return true; }
  void Submit(const float* samples, std::size_t frames) override {
    _out->insert(_out->end(), samples, samples + frames * kMixChannels);
  }

 private:
  std::shared_ptr<std::vector<float>> _out;
};

}  // namespace engine::audio::testing
