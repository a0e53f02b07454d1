#pragma once
/// Small deterministic synthesiser for the game's sound files: oscillators, a plucked string,
/// drums and noise, all rendered into mono float buffers at kRate. Same input, same samples:
/// no clock, no std:: random distributions, a fixed-seed generator of our own.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace shuriken::sound {

/// Frames per second of every generated file.
inline constexpr int kRate = 22050;

/// Mono samples; writes past the end wrap to the start when `wraps` (seamless music loops)
/// and are dropped otherwise.
class Buffer {
 public:
  Buffer(float seconds, bool wraps);
  std::size_t size() const { return _samples.size(); }
  void Add(std::size_t index, float value);
  const std::vector<float>& samples() const { return _samples; }
  /// Scales so that the loudest sample is `peak`, then converts to 16-bit PCM.
  std::vector<std::int16_t> ToPcm16(float peak) const;

 private:
  std::vector<float> _samples;
  bool _wraps;
};

/// xorshift32 white noise in [-1, 1].
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : _state(seed ? seed : 1u) {}
  float Next();

 private:
  std::uint32_t _state;
};

enum class Wave { Sine, Triangle, Square, Saw };

/// A tone from `start` for `length` seconds whose frequency glides exponentially from `fromHz`
/// to `toHz`, with a linear attack and an exponential decay of time constant `decay` seconds.
struct Tone {
  float start = 0.0f;
  float length = 0.1f;
  float fromHz = 440.0f;
  float toHz = 440.0f;
  float amplitude = 0.5f;
  Wave wave = Wave::Sine;
  float attack = 0.005f;
  float decay = 1.0f;
  float vibratoHz = 0.0f;
  float vibratoDepth = 0.0f;  ///< fraction of the frequency
};
void AddTone(Buffer& out, const Tone& tone);

/// Band-limited-ish noise burst: white noise through a one-pole low-pass at `cutoffHz`
/// (a high-pass when `highPass`), linear attack, exponential decay.
struct Burst {
  float start = 0.0f;
  float length = 0.1f;
  float cutoffHz = 4000.0f;
  bool highPass = false;
  float amplitude = 0.5f;
  float attack = 0.001f;
  float decay = 0.05f;
  std::uint32_t seed = 1;
};
void AddBurst(Buffer& out, const Burst& burst);

/// A plucked string (Karplus-Strong) at `hz` for `length` seconds.
void AddPluck(Buffer& out, float start, float length, float hz, float amplitude, std::uint32_t seed);

/// Frequency of MIDI note `note` (69 = A4 = 440 Hz).
float NoteHz(int note);

}  // namespace shuriken::sound
