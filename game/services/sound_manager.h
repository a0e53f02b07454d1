#pragma once
/// `SoundManager`: named sound effects with per-key rate limiting and optional 3D placement,
/// and one looping music track, honouring the configuration's switches and the player's stored
/// toggles. The advertising manager pauses and resumes the music around full-screen adverts.
///
/// Each effect key (the effect's name followed by the caller's key) gets its own player, a child
/// object "AudioSourceEffects-<name>" created on first use; the music player is the child
/// "AudioSourceMusics". Times are the World's scaled time.

#include <map>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "game/services/base_manager.h"

namespace engine {
class GameObject;
}

namespace Korvath::ServiceKit {

class SoundResourcesManager;

/// How one effect is played.
struct SoundEffectSetup {
  /// Seconds before the same effect key may sound again.
  float delta = 0.03f;
  /// Tells several players of one effect apart.
  std::string key;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  /// The object the sound is attached to (3D sound); none = plain 2D.
  engine::GameObject* spacialParent = nullptr;
  float spacialMaxDistance = 10.0f;
};

/// The player of one effect key and the earliest time it may sound again.
struct SoundElement {
  engine::Ref<engine::audio::AudioSource> audioSource;
  double time = 0.0;
};

class SoundManager : public BaseManager {
 public:
  static constexpr std::string_view kEffectPlayerPrefix = "AudioSourceEffects-";
  static constexpr std::string_view kMusicPlayerName = "AudioSourceMusics";

  /// The sound library (set in the scene; found below the root when left empty).
  engine::Ref<SoundResourcesManager> _rc;

  ServiceRole serviceRole() const override { return ServiceRole::Sound; }

  void PlayEffect(const std::string& song, float volume = 1.0f, const std::string& key = "", float delta = 0.03f);
  void PlayEffect(const std::string& song, float volume, float pitch, const std::string& key, float delta);
  void PlayEffect(const std::string& song, float volume, float pitch, bool loop, const std::string& key, float delta);
  void PlayEffect(const std::string& song, float volume, float pitch, engine::GameObject* spacialParent,
                  float spacialMaxDistance, bool loop, const std::string& key, float delta);
  /// Plays `song` as `setup` says (the steps every PlayEffect form runs).
  void PlayEffect(const std::string& song, const SoundEffectSetup& setup);

  /// Pause or resume the looping effect `song` (played with the empty key).
  void PauseEffect(const std::string& song);
  void UnPauseEffect(const std::string& song);
  /// The player of effect `song` (empty key), or null with the "EFFECT NOT FOUND" warning.
  engine::audio::AudioSource* GetEffectAudioSource(const std::string& song);

  /// Plays the music track `song`, looping (only when music is allowed).
  void PlayMusic(const std::string& song, float volume);
  void PauseMusic();
  /// Resumes the music only when music is allowed.
  void UnPauseMusic();
  /// Clears the music player's track.
  void StopMusic();
  /// Resumes or pauses the music to match the stored music toggle.
  void CheckStartStopMusic();

  /// The configuration's SoundMusic and the stored music toggle are both on.
  bool IsMusicAllowed() const;
  /// The music player (null before the first PlayMusic).
  engine::audio::AudioSource* musicPlayer() const { return _audioSourceMusics.Get(); }
  std::size_t effectPlayerCount() const { return _effects.size(); }

 protected:
  void Awake() override;

 private:
  SoundResourcesManager* Library();
  bool EffectsAllowed() const;
  /// The looping player of `song` (empty key), or null with the "not found or not looping" warning.
  engine::audio::AudioSource* LoopingEffect(const std::string& song);

  engine::Ref<engine::audio::AudioSource> _audioSourceMusics;
  std::map<std::string, SoundElement, std::less<>> _effects;
};

}  // namespace Korvath::ServiceKit
