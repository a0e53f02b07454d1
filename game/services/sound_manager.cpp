/*
 * Plays effects and music through child audio sources that are created when first needed and then
 * reused. An effect call passes the switches, the clip lookup and the rate limit before it reaches
 * its player in `_effects`; the shorter PlayEffect forms only fill a SoundEffectSetup and hand it
 * to the last one. Music has a single player, so a new track replaces the old one. The
 * configuration and the stored toggles are read at each call, so a change in the settings takes
 * effect on the next one. Unknown names give a warning in the log and no sound.
 */
#include "game/services/sound_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/common/kx_object_extensions.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/sound_resources_manager.h"

namespace Korvath::ServiceKit {
namespace {

void Warn(engine::World& world, std::string_view what, const std::string& song) {
  std::string line(what);
  line += song;
  world.log().Warn(line);
}

engine::audio::ClipPtr Find(const engine::audio::ClipTable& table, const std::string& name) {
  auto it = table.find(name);
  return it == table.end() ? nullptr : it->second;
}

}  // namespace

// A library set in the scene wins; only an empty reference is filled by searching below the root.
// If none is found, later lookups treat every name as unknown.
void SoundManager::Awake() {
  BaseManager::Awake();
  if (!_rc) {
    if (KXManager* root = kxManager()) _rc = root->gameObject().GetComponentInChildren<SoundResourcesManager>(true);
  }
}

SoundResourcesManager* SoundManager::Library() { return _rc.Get(); }

// The configuration has the first word: switched off there, or with no root at all, effects are
// silent whatever the player chose. With no data manager the default toggle value decides.
bool SoundManager::EffectsAllowed() const {
  const KXManager* root = kxManager();
  if (!root || !root->kxConfig.SoundEffect) return false;
  const KXDataManager* data = root->dataManager();
  return data ? data->GetSoundEffect() : KXDataManager::DEFAULT_SOUNDEFFECT;
}

bool SoundManager::IsMusicAllowed() const {
  const KXManager* root = kxManager();
  if (!root || !root->kxConfig.SoundMusic) return false;
  const KXDataManager* data = root->dataManager();
  return data ? data->GetSoundMusic() : KXDataManager::DEFAULT_SOUNDMUSIC;
}

void SoundManager::PlayEffect(const std::string& song, float volume, const std::string& key, float delta) {
  SoundEffectSetup setup;
  setup.volume = volume;
  setup.key = key;
  setup.delta = delta;
  PlayEffect(song, setup);
}

void SoundManager::PlayEffect(const std::string& song, float volume, float pitch, const std::string& key, float delta) {
  SoundEffectSetup setup;
  setup.volume = volume;
  setup.pitch = pitch;
  setup.key = key;
  setup.delta = delta;
  PlayEffect(song, setup);
}

void SoundManager::PlayEffect(const std::string& song, float volume, float pitch, bool loop, const std::string& key,
                              float delta) {
  SoundEffectSetup setup;
  setup.volume = volume;
  setup.pitch = pitch;
  setup.loop = loop;
  setup.key = key;
  setup.delta = delta;
  PlayEffect(song, setup);
}

void SoundManager::PlayEffect(const std::string& song, float volume, float pitch, engine::GameObject* spacialParent,
                              float spacialMaxDistance, bool loop, const std::string& key, float delta) {
  SoundEffectSetup setup;
  setup.volume = volume;
  setup.pitch = pitch;
  setup.spacialParent = spacialParent;
  setup.spacialMaxDistance = spacialMaxDistance;
  setup.loop = loop;
  setup.key = key;
  setup.delta = delta;
  PlayEffect(song, setup);
}

// An effect that is switched off returns before the lookup, so it gives no warning either. A call
// dropped by the rate limit changes nothing: the waiting time is not extended and the player keeps
// its volume and pitch.
void SoundManager::PlayEffect(const std::string& song, const SoundEffectSetup& setup) {
  // 1. Switched off by the configuration or by the player.
  if (!EffectsAllowed()) return;
  // 2. Unknown effect.
  SoundResourcesManager* library = Library();
  const engine::audio::ClipPtr clip = library ? Find(library->effects, song) : nullptr;
  if (!clip) {
    Warn(world(), "[SOUNDMANAGER] EFFECT NOT FOUND ", song);
    return;
  }
  // 3, 4. One player per effect key, rate limited.
  const std::string effectKey = song + setup.key;
  const double now = world().time().time();
  auto it = _effects.find(effectKey);
  // With delta 0.03, an effect played at 10.00 s blocks its key until 10.03 s: a call at 10.02 s
  // is dropped, one at 10.04 s plays. An entry whose player is gone does not block.
  if (it != _effects.end() && it->second.audioSource && now < it->second.time) return;
  // 5. The player (again when the object it was attached to took it along when destroyed).
  if (it == _effects.end() || !it->second.audioSource) {
    engine::audio::AudioSource& source = KxObjectExtensions::AddChildObject<engine::audio::AudioSource>(
        gameObject(), std::string(kEffectPlayerPrefix) + song);
    // insert_or_assign is needed because the key may still be present with a dead reference; a
    // plain insert would leave that old entry in place.
    it =
        _effects.insert_or_assign(effectKey, SoundElement{engine::Ref<engine::audio::AudioSource>(&source), 0.0}).first;
  }
  engine::audio::AudioSource& player = *it->second.audioSource;
  // 6.
  it->second.time = now + setup.delta;
  // Set on every accepted call, since the player is reused and still holds the values of the
  // previous one.
  player.volume = setup.volume;
  player.pitch = setup.pitch;
  // 7. Placed in 3D at the parent.
  if (setup.spacialParent) {
    // Moving the player under the parent makes the sound follow it, but also ties their lifetimes:
    // if the parent is destroyed, the player goes too and the next call creates another.
    player.gameObject().SetParent(setup.spacialParent, false);
    player.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    player.maxDistance = setup.spacialMaxDistance;
    player.spatialBlend = 1.0f;
    player.rolloffMode = engine::audio::RolloffMode::Custom;
  }
  // 8.
  if (setup.loop) {
    // A loop needs the clip set on the player itself, so that PauseEffect and UnPauseEffect can
    // act on it later through LoopingEffect.
    player.SetClip(clip);
    player.loop = true;
    player.Play();
  } else {
    player.PlayOneShot(clip);
  }
}

// Searches by the bare name, which equals the effect key only if the effect was played with an
// empty key. "engine" played with key "2" is stored as "engine2" and is not found under "engine".
engine::audio::AudioSource* SoundManager::LoopingEffect(const std::string& song) {
  auto it = _effects.find(song);
  engine::audio::AudioSource* player = it == _effects.end() ? nullptr : it->second.audioSource.Get();
  if (player && player->loop) return player;
  Warn(world(), "[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING ", song);
  return nullptr;
}

void SoundManager::PauseEffect(const std::string& song) {
  if (engine::audio::AudioSource* player = LoopingEffect(song)) player->Pause();
}

void SoundManager::UnPauseEffect(const std::string& song) {
  if (engine::audio::AudioSource* player = LoopingEffect(song)) player->UnPause();
}

engine::audio::AudioSource* SoundManager::GetEffectAudioSource(const std::string& song) {
  auto it = _effects.find(song);
  engine::audio::AudioSource* player = it == _effects.end() ? nullptr : it->second.audioSource.Get();
  if (!player) Warn(world(), "[SOUNDMANAGER] EFFECT NOT FOUND ", song);
  return player;
}

// The player is created before the track is looked up, so after an unknown name musicPlayer() is
// no longer null. A track already set stays in place in that case.
void SoundManager::PlayMusic(const std::string& song, float volume) {
  if (!IsMusicAllowed()) return;
  if (!_audioSourceMusics) {
    engine::audio::AudioSource& source =
        KxObjectExtensions::AddChildObject<engine::audio::AudioSource>(gameObject(), std::string(kMusicPlayerName));
    source.loop = true;
    _audioSourceMusics = &source;
  }
  SoundResourcesManager* library = Library();
  const engine::audio::ClipPtr track = library ? Find(library->musics, song) : nullptr;
  if (!track) {
    Warn(world(), "[SOUNDMANAGER] MUSIC NOT FOUND ", song);
    return;
  }
  engine::audio::AudioSource& player = *_audioSourceMusics;
  player.SetClip(track);
  player.volume = volume;
  player.Play();
}

void SoundManager::PauseMusic() {
  if (engine::audio::AudioSource* player = _audioSourceMusics.Get()) player->Pause();
}

// The permission is checked again here because the player may have switched music off while it was
// paused, for example during an advert.
void SoundManager::UnPauseMusic() {
  engine::audio::AudioSource* player = _audioSourceMusics.Get();
  if (player && IsMusicAllowed()) player->UnPause();
}

// Keeps the player object and only removes its clip, so the next PlayMusic can reuse it.
void SoundManager::StopMusic() {
  if (engine::audio::AudioSource* player = _audioSourceMusics.Get()) player->SetClip(nullptr);
}

// The settings panel calls this right after flipping the music toggle. Before the first PlayMusic
// there is no player and nothing happens. Pausing leaves the clip in the player, so the track can
// be resumed, unlike after StopMusic.
void SoundManager::CheckStartStopMusic() {
  engine::audio::AudioSource* player = _audioSourceMusics.Get();
  if (!player) return;
  const KXManager* root = kxManager();
  const KXDataManager* data = root ? root->dataManager() : nullptr;
  if (data ? data->GetSoundMusic() : KXDataManager::DEFAULT_SOUNDMUSIC) {
    player->UnPause();
  } else {
    player->Pause();
  }
}

}  // namespace Korvath::ServiceKit
