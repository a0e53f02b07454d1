/*
 * Turns elapsed time into whole output frames and drives the mix with them. The end-of-frame phase
 * leads to Advance, which works out how many frames are due, asks the backend whether it wants
 * samples, and gives each active source its gain plus either the shared buffer or null. Playback
 * therefore moves on even when nothing is rendered. The source list holds plain pointers, so a
 * source has to be unregistered before it is destroyed.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"

namespace engine::audio {
namespace {

// Enough room for the longest frame the World accepts.
constexpr std::size_t kMaxFramesPerStep = static_cast<std::size_t>(Time::kMaximumDeltaTime * kMixRate) + 2;

// The two limits keep the divisors above zero and maxD no smaller than minD. With minDistance 2, a
// logarithmic source at distance 8 gets 2 / 8 = 0.25; maxDistance plays no part in that mode.
float Distance01(const AudioSource& s, float distance) {
  const float minD = std::max(s.minDistance, 1e-4f);
  const float maxD = std::max(s.maxDistance, minD);
  switch (s.rolloffMode) {
    case RolloffMode::Logarithmic:
      return distance <= minD ? 1.0f : minD / distance;
    case RolloffMode::Linear:
      if (maxD <= minD) return distance <= minD ? 1.0f : 0.0f;
      return std::clamp(1.0f - (distance - minD) / (maxD - minD), 0.0f, 1.0f);
    case RolloffMode::Custom:
      return std::clamp(1.0f - distance / maxD, 0.0f, 1.0f);
  }
  return 1.0f;
}

}  // namespace

AudioSystem::AudioSystem(World& world)
    : _world(world), _backend(std::make_unique<NullAudioBackend>()), _buffer(kMaxFramesPerStep * kMixChannels) {
  _sources.reserve(64);
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioSystem::SetMasterVolume(float volume) { _masterVolume = std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::Register(AudioSource& source) {
  // A source listed twice would be advanced and heard twice per step.
  if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) _sources.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) { std::erase(_sources, &source); }

float AudioSystem::GainOf(const AudioSource& source) const {
  const float volume = std::clamp(source.volume, 0.0f, 1.0f);
  const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
  if (blend <= 0.0f || !_listener) return volume;
  const float distance = glm::distance(source.transform().position(), _listener->transform().position());
  return volume * ((1.0f - blend) + blend * Distance01(source, distance));
}

void AudioSystem::OnPhase(FramePhase phase) {
  if (phase == FramePhase::EndOfFrame) Advance(_world.time().unscaledDeltaTime());
}

void AudioSystem::Advance(float seconds) {
  // The unused fraction carries over to the next call, so rounding down loses no time: 100.6 due
  // frames give 100 now and leave 0.6.
  _pendingFrames += static_cast<double>(seconds) * kMixRate;
  const std::size_t frames = std::min(static_cast<std::size_t>(_pendingFrames), kMaxFramesPerStep);
  _pendingFrames -= static_cast<double>(frames);
  if (_pendingFrames > static_cast<double>(kMaxFramesPerStep)) _pendingFrames = 0.0;
  if (frames == 0) return;
  _framesAdvanced += frames;

  const bool render = _backend->WantsSamples();
  float* out = render ? _buffer.data() : nullptr;
  if (render) std::fill_n(_buffer.begin(), frames * kMixChannels, 0.0f);
  for (AudioSource* source : _sources) {
    if (!source->isActiveAndEnabled()) continue;
    source->Mix(GainOf(*source), out, frames);
  }
  if (!render) return;
  // Overlapping sources can add up beyond full scale, so the limit is applied once all of them are
  // in.
  for (std::size_t i = 0; i < frames * kMixChannels; ++i)
    _buffer[i] = std::clamp(_buffer[i] * _masterVolume, -1.0f, 1.0f);
  _backend->Submit(_buffer.data(), frames);
}

}  // namespace engine::audio
