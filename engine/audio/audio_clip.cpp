/*
 * Takes over the given name and samples, trimming the samples to whole stereo frames.
 */
#include "engine/audio/audio_clip.h"

#include <utility>

namespace engine::audio {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : _name(std::move(name)), _samples(std::move(samples)) {
  if (_samples.size() % kMixChannels != 0) _samples.pop_back();
}

}  // namespace engine::audio
