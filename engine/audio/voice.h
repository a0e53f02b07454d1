#pragma once
/// One playing clip: a read position in frames that advances by `pitch` per output frame.

#include <cstddef>

#include "engine/audio/audio_clip.h"

namespace engine::audio {

struct Voice {
  ClipPtr clip;
  double position = 0.0;  // frames into the clip
  float volumeScale = 1.0f;
  bool playing = false;
  bool paused = false;

  bool sounding() const { return playing && !paused && clip; }
  void Start(ClipPtr c, float scale) {
    clip = std::move(c);
    position = 0.0;
    volumeScale = scale;
    playing = static_cast<bool>(clip);
    paused = false;
  }
  void Stop() {
    playing = false;
    paused = false;
    position = 0.0;
  }
};

/// Advances `voice` by `frames` output frames; when `out` is given, adds the voice times `gain`
/// into it (interleaved stereo, linear interpolation). A voice that reaches the clip's end stops
/// unless `loop`, which wraps it.
void MixVoice(Voice& voice, bool loop, float pitch, float gain, float* out, std::size_t frames);

}  // namespace engine::audio
