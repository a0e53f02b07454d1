/*
 * Mixes simple sound sources into a floating-point Buffer and converts the result to 16-bit
 * samples. AddTone, AddBurst and AddPluck each compute one sample at a time and hand it to
 * Buffer::Add, which sums overlapping sounds without limiting them. ToPcm16 comes last, since it
 * needs the loudest sample of the finished mix to choose the scale.
 */
#include "tools/sound-generator/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace shuriken::sound {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float Oscillator(Wave wave, float phase) {  // phase in [0, 1)
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      // Starts at 1, reaches -1 at phase 0.5 and climbs back.
      return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Wave::Square:
      return phase < 0.5f ? 0.7f : -0.7f;
    case Wave::Saw:
      return 2.0f * phase - 1.0f;
  }
  return 0.0f;
}

float Envelope(float t, float attack, float decay) {
  const float rise = attack > 0.0f ? std::min(t / attack, 1.0f) : 1.0f;
  // The lower bound on `decay` avoids dividing by zero; a decay of 0 becomes an almost instant
  // drop.
  return rise * std::exp(-t / std::max(decay, 1e-4f));
}

std::size_t FrameOf(float seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

}  // namespace

Buffer::Buffer(float seconds, bool wraps) : _samples(FrameOf(seconds), 0.0f), _wraps(wraps) {}

void Buffer::Add(std::size_t index, float value) {
  if (index >= _samples.size()) {
    if (!_wraps || _samples.empty()) return;
    // In a buffer of 100 samples, index 105 lands on 5.
    index %= _samples.size();
  }
  _samples[index] += value;
}

std::vector<std::int16_t> Buffer::ToPcm16(float peak) const {
  float loudest = 0.0f;
  for (float s : _samples) loudest = std::max(loudest, std::fabs(s));
  // A silent buffer keeps scale 0, which avoids dividing by zero and gives zeros.
  const float scale = loudest > 0.0f ? peak / loudest : 0.0f;
  std::vector<std::int16_t> pcm;
  pcm.reserve(_samples.size());
  for (float s : _samples)
    pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s * scale, -1.0f, 1.0f) * 32767.0f)));
  return pcm;
}

float Noise::Next() {
  // A state of zero would stay zero under these shifts, so the sequence needs a non-zero start.
  _state ^= _state << 13;
  _state ^= _state >> 17;
  _state ^= _state << 5;
  return static_cast<float>(_state) / 2147483648.0f - 1.0f;
}

void AddTone(Buffer& out, const Tone& tone) {
  const std::size_t first = FrameOf(tone.start);
  const std::size_t count = FrameOf(tone.length);
  // The logarithm of the ratio makes equal times cover equal musical intervals; both frequencies
  // must be positive.
  const float glide = std::log(tone.toHz / tone.fromHz);
  float phase = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float u = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
    float hz = tone.fromHz * std::exp(glide * u);
    if (tone.vibratoHz > 0.0f) hz *= 1.0f + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
    // A short fade at the very end so that no tone stops with a click.
    const float tail = std::min(1.0f, static_cast<float>(count - i) / (0.004f * kRate));
    out.Add(first + i, tone.amplitude * tail * Envelope(t, tone.attack, tone.decay) * Oscillator(tone.wave, phase));
    // Phase is accumulated rather than computed from t * hz, so a changing pitch causes no jump in
    // the wave. Dropping the whole part keeps it in the range Oscillator expects.
    phase += hz / kRate;
    phase -= std::floor(phase);
  }
}

void AddBurst(Buffer& out, const Burst& burst) {
  Noise noise(burst.seed);
  const std::size_t first = FrameOf(burst.start);
  const std::size_t count = FrameOf(burst.length);
  // Coefficient of a one-pole low-pass filter: a higher cutoff gives a smaller `a`, so `low`
  // follows the noise more closely. Subtracting `low` from the noise leaves the high part.
  const float a = std::exp(-kTwoPi * burst.cutoffHz / kRate);
  float low = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float white = noise.Next();
    low = (1.0f - a) * white + a * low;
    const float shaped = burst.highPass ? white - low : low;
    const float tail = std::min(1.0f, static_cast<float>(count - i) / (0.004f * kRate));
    out.Add(first + i, burst.amplitude * tail * Envelope(t, burst.attack, burst.decay) * shaped);
  }
}

void AddPluck(Buffer& out, float start, float length, float hz, float amplitude, std::uint32_t seed) {
  Noise noise(seed);
  // The delay line holds one cycle, so its length sets the pitch, rounded to whole samples. At
  // least 2 entries are needed for averaging neighbours.
  const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(std::lround(kRate / hz)));
  std::vector<float> line(period);
  for (float& v : line) v = noise.Next();
  const std::size_t first = FrameOf(start);
  const std::size_t count = FrameOf(length);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t k = i % period;
    const float v = line[k];
    // Averaging with the next entry dulls the noise on each pass, and 0.498 instead of 0.5 also
    // loses 0.4 percent, so the string fades.
    line[k] = 0.498f * (v + line[(k + 1) % period]);
    const float tail = std::min(1.0f, static_cast<float>(count - i) / (0.01f * kRate));
    out.Add(first + i, amplitude * tail * v);
  }
}

// Note 69 is 440 Hz and 12 steps double the pitch, so 57 gives 220 Hz.
float NoteHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

}  // namespace shuriken::sound
