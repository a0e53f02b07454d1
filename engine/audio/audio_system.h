#pragma once
/// `engine::audio::AudioSystem`: the World's mixer. At the end of every frame it advances every
/// registered source by that frame's unscaled time and, when the backend wants sound, mixes
/// them into one stereo buffer and hands it over. Mixing allocates nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"

namespace engine::audio {

class AudioSource;
class AudioListener;

class AudioSystem final : public System {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  /// Replaces the output (null restores the null backend).
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *_backend; }

  /// Overall volume 0..1 applied to the mix.
  float masterVolume() const { return _masterVolume; }
  void SetMasterVolume(float volume);

  /// Output frames produced so far (rendered or only advanced).
  std::uint64_t framesAdvanced() const { return _framesAdvanced; }
  /// Sources currently known to the mixer.
  std::size_t sourceCount() const { return _sources.size(); }

  /// Gain of `source` for the current listener position (volume, spatial blend and rolloff).
  float GainOf(const AudioSource& source) const;

  void OnPhase(FramePhase phase) override;

  // Used by AudioSource and AudioListener.
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  void SetListener(AudioListener* listener) { _listener = listener; }
  AudioListener* listener() const { return _listener; }

 private:
  void Advance(float seconds);

  World& _world;
  std::unique_ptr<AudioBackend> _backend;
  std::vector<AudioSource*> _sources;
  std::vector<float> _buffer;
  AudioListener* _listener = nullptr;
  float _masterVolume = 1.0f;
  double _pendingFrames = 0.0;
  std::uint64_t _framesAdvanced = 0;
};

}  // namespace engine::audio
