/*
 * Plays sound through one main voice and a fixed pool of one-shot voices. A source registers with
 * the World's AudioSystem on waking or on its first play, whichever comes first, and unregisters
 * when destroyed; `Mix` passes each voice to `MixVoice` with one shared output buffer. A listener
 * claims the system's listener slot when enabled and, when disabled, clears it only if it still
 * holds it.
 */
#include "engine/audio/audio_source.h"

#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace engine::audio {

// Stops the main voice before swapping its clip, so `Play` must be called again; one-shots are
// left alone.
void AudioSource::SetClip(ClipPtr clip) {
  _main.Stop();
  _main.clip = std::move(clip);
}

void AudioSource::Play() {
  EnsureRegistered();
  _main.Start(_main.clip, 1.0f);
}

void AudioSource::Pause() {
  if (_main.playing) _main.paused = true;
}

void AudioSource::UnPause() { _main.paused = false; }

void AudioSource::Stop() {
  _main.Stop();
  for (Voice& v : _oneShots) v.Stop();
}

void AudioSource::PlayOneShot(ClipPtr clip, float volumeScale) {
  if (!clip) return;
  EnsureRegistered();
  // A free slot first; otherwise the one that started longest ago (round robin).
  for (std::size_t i = 0; i < kMaxOneShots; ++i) {
    Voice& v = _oneShots[(_nextOneShot + i) % kMaxOneShots];
    if (!v.playing) {
      v.Start(std::move(clip), volumeScale);
      // The next search starts behind the slot just used: from 2, with slot 2 busy and 3 free, the
      // clip goes to 3 and the search resumes at 4, modulo the pool size.
      _nextOneShot = (_nextOneShot + i + 1) % kMaxOneShots;
      return;
    }
  }
  _oneShots[_nextOneShot].Start(std::move(clip), volumeScale);
  _nextOneShot = (_nextOneShot + 1) % kMaxOneShots;
}

bool AudioSource::isPlaying() const { return _main.sounding() || oneShotCount() > 0; }

float AudioSource::time() const { return static_cast<float>(_main.position / kMixRate); }

std::size_t AudioSource::oneShotCount() const {
  std::size_t n = 0;
  for (const Voice& v : _oneShots) n += v.sounding() ? 1 : 0;
  return n;
}

void AudioSource::Mix(float gain, float* out, std::size_t frames) {
  const float g = mute ? 0.0f : gain;
  MixVoice(_main, loop, pitch, g, out, frames);
  for (Voice& v : _oneShots) MixVoice(v, false, pitch, g * v.volumeScale, out, frames);
}

void AudioSource::Awake() { EnsureRegistered(); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (!_registered) return;
  if (AudioSystem* system = world().TryGet<AudioSystem>()) system->Unregister(*this);
  _registered = false;
}

void AudioSource::EnsureRegistered() {
  if (_registered) return;
  world().Get<AudioSystem>().Register(*this);
  _registered = true;
}

void AudioListener::OnEnable() { world().Get<AudioSystem>().SetListener(this); }

void AudioListener::OnDisable() {
  if (AudioSystem* system = world().TryGet<AudioSystem>(); system && system->listener() == this)
    system->SetListener(nullptr);
}

}  // namespace engine::audio
