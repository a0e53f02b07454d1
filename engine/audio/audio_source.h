#pragma once
/// `engine::audio::AudioSource`: a component that plays one clip (optionally looping) plus
/// overlapping one-shot clips, with volume, pitch and optional 3D distance attenuation.
/// Sources advance in unscaled time (a time scale of 0 does not stop sound; pause it).

#include <array>
#include <cstddef>

#include "engine/audio/audio_clip.h"
#include "engine/audio/voice.h"
#include "engine/core/component.h"

namespace engine::audio {

class AudioSystem;

/// How a 3D source fades with distance from the listener.
enum class RolloffMode : int {
  Logarithmic = 0,  ///< minDistance / distance
  Linear = 1,       ///< 1 at minDistance down to 0 at maxDistance
  Custom = 2,       ///< the engine's custom curve: 1 at the source down to 0 at maxDistance
};

class AudioSource : public Component {
 public:
  /// One-shots that can overlap on one source; a further one replaces the oldest.
  static constexpr std::size_t kMaxOneShots = 8;

  // Designer fields, read every mixed frame.
  float volume = 1.0f;  ///< 0..1 (values outside are clamped when mixing)
  float pitch = 1.0f;   ///< playback rate, > 0
  bool loop = false;
  bool mute = false;
  float spatialBlend = 0.0f;  ///< 0 = plain 2D, 1 = fully 3D
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  RolloffMode rolloffMode = RolloffMode::Logarithmic;

  const ClipPtr& clip() const { return _main.clip; }
  /// Sets the clip of the main voice; stops it (a null clip clears the track).
  void SetClip(ClipPtr clip);

  /// Plays the clip from its start.
  void Play();
  /// Pauses the main voice where it is (one-shots keep playing).
  void Pause();
  /// Resumes a paused main voice from where it stopped.
  void UnPause();
  /// Stops the main voice and every one-shot.
  void Stop();
  /// Plays `clip` once on top of whatever this source plays, at `volumeScale` × volume.
  void PlayOneShot(ClipPtr clip, float volumeScale = 1.0f);

  /// The main voice or a one-shot is sounding (a paused main voice is not).
  bool isPlaying() const;
  bool isPaused() const { return _main.playing && _main.paused; }
  /// Seconds into the main clip.
  float time() const;
  /// One-shots still sounding.
  std::size_t oneShotCount() const;

  /// Advances (and, with `out`, mixes) every voice by `frames`; `gain` includes distance.
  void Mix(float gain, float* out, std::size_t frames);

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void EnsureRegistered();

  Voice _main;
  std::array<Voice, kMaxOneShots> _oneShots;
  std::size_t _nextOneShot = 0;
  bool _registered = false;
};

/// Where 3D sources are heard from: the first enabled listener of the World.
class AudioListener : public Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::audio
