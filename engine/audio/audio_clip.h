#pragma once
/// `engine::audio::AudioClip`: decoded sound data in the mixer's format (interleaved stereo
/// 32-bit float at kMixRate frames per second). Clips are immutable once made and shared
/// between sources through `std::shared_ptr<const AudioClip>`.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

/// Frames per second of every clip and of the mixer output.
inline constexpr int kMixRate = 44100;
/// Channels of every clip and of the mixer output (left, right).
inline constexpr int kMixChannels = 2;

class AudioClip {
 public:
  /// `samples` are interleaved left/right pairs at kMixRate; an odd count drops the last value.
  AudioClip(std::string name, std::vector<float> samples);

  const std::string& name() const { return _name; }
  /// Number of stereo frames.
  std::size_t frames() const { return _samples.size() / kMixChannels; }
  /// Length in seconds.
  float length() const { return static_cast<float>(frames()) / static_cast<float>(kMixRate); }
  const std::vector<float>& samples() const { return _samples; }

 private:
  std::string _name;
  std::vector<float> _samples;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine::audio
