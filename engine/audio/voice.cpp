/*
 * Moves a voice's read position through its clip, with or without producing sound.
 */
#include "engine/audio/voice.h"

#include <cmath>

namespace engine::audio {

void MixVoice(Voice& voice, bool loop, float pitch, float gain, float* out, std::size_t frames) {
  if (!voice.sounding()) return;
  const std::vector<float>& s = voice.clip->samples();
  const std::size_t length = voice.clip->frames();
  const double total = static_cast<double>(length);
  // Leaving on an empty clip also keeps fmod from dividing by zero.
  if (length == 0 || pitch <= 0.0f) {
    if (length == 0) voice.Stop();
    return;
  }
  double pos = voice.position;
  if (!out) {
    pos += static_cast<double>(pitch) * static_cast<double>(frames);
  } else {
    for (std::size_t i = 0; i < frames; ++i) {
      if (pos >= total) {
        if (!loop) break;
        pos = std::fmod(pos, total);
      }
      const std::size_t i0 = static_cast<std::size_t>(pos);
      // Position 2.25 gives frame 2 plus a quarter of the step to frame 3. At the last frame a
      // loop blends toward frame 0, while a single play holds still.
      const std::size_t i1 = i0 + 1 < length ? i0 + 1 : (loop ? 0 : i0);
      const float frac = static_cast<float>(pos - static_cast<double>(i0));
      const float l = s[2 * i0] + (s[2 * i1] - s[2 * i0]) * frac;
      const float r = s[2 * i0 + 1] + (s[2 * i1 + 1] - s[2 * i0 + 1]) * frac;
      out[2 * i] += l * gain;
      out[2 * i + 1] += r * gain;
      pos += pitch;
    }
  }
  if (pos >= total) {
    if (!loop) {
      voice.Stop();
      return;
    }
    // One step may pass the end several times: 250 in a looping 100-frame clip lands on 50.
    pos = std::fmod(pos, total);
  }
  voice.position = pos;
}

}  // namespace engine::audio
