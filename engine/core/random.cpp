/*
 * Turns one 64-bit seed into a stream of numbers, points and rotations. Seed expands the seed into
 * four state words, NextU64 advances them, and the other draws are all built on it. A draw
 * therefore shifts the results of those after it, and the rejection loops use a varying number of
 * steps. Derive is static and leaves the state alone.
 */
#include "engine/core/random.h"

#include <cmath>

namespace engine {

namespace {
std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Needs k from 1 to 63, since a shift by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
  _seed = seed;
  std::uint64_t state = seed;
  // Xoshiro would stay at zero forever from an all-zero state; mixing four different counter
  // values cannot produce one.
  for (auto& word : _s) word = SplitMix(state);
}

std::uint64_t Random::NextU64() {
  const std::uint64_t result = Rotl(_s[1] * 5, 7) * 9;
  const std::uint64_t t = _s[1] << 17;
  _s[2] ^= _s[0];
  _s[3] ^= _s[1];
  _s[1] ^= _s[2];
  _s[0] ^= _s[3];
  _s[2] ^= t;
  _s[3] = Rotl(_s[3], 45);
  return result;
}

// Keeps the top 53 bits, which a double holds exactly, so the largest result is 1 - 2^-53.
double Random::NextDouble() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }

float Random::Value() {
  // 24 bits over [0, 2^24] inclusive so that both 0 and 1 can come out.
  const std::uint64_t bits = NextU64() % ((1u << 24) + 1);
  return static_cast<float>(bits) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) {
  // The negated test also returns min when a bound is NaN. No number is drawn in this case.
  if (!(max > min)) return min;
  return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first because the difference can overflow int: INT_MIN to INT_MAX spans 4294967295.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection sampling removes the modulo bias.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t draw;
  do {
    // For a span of 10, limit is UINT64_MAX - 5, a multiple of 10, so the top six values are drawn
    // again.
    draw = NextU64();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

glm::vec2 Random::InsideUnitCircle() {
  for (;;) {
    const glm::vec2 p(static_cast<float>(NextDouble() * 2.0 - 1.0), static_cast<float>(NextDouble() * 2.0 - 1.0));
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

glm::vec3 Random::InsideUnitSphere() {
  for (;;) {
    const glm::vec3 p(static_cast<float>(NextDouble() * 2.0 - 1.0), static_cast<float>(NextDouble() * 2.0 - 1.0),
                      static_cast<float>(NextDouble() * 2.0 - 1.0));
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

glm::vec3 Random::OnUnitSphere() {
  for (;;) {
    const glm::vec3 p = InsideUnitSphere();
    const float len2 = p.x * p.x + p.y * p.y + p.z * p.z;
    // Points within about 0.001 of the centre are drawn again, as their direction is imprecise or
    // undefined.
    if (len2 > 1e-6f) return p / std::sqrt(len2);
  }
}

glm::quat Random::Rotation() {
  // Shoemake's method: uniform over the unit quaternions.
  const double u1 = NextDouble(), u2 = NextDouble() * 2.0 * M_PI, u3 = NextDouble() * 2.0 * M_PI;
  const double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
  return glm::quat(static_cast<float>(b * std::cos(u3)), static_cast<float>(a * std::sin(u2)),
                   static_cast<float>(a * std::cos(u2)), static_cast<float>(b * std::sin(u3)));
}

std::uint64_t Random::Derive(std::uint64_t seed, std::uint64_t stream) {
  std::uint64_t state = seed ^ (0xD1B54A32D192ED03ull * (stream + 1));
  // Advances the state once and discards the output. The + 1 above lets stream 0 alter the seed
  // too.
  SplitMix(state);
  return SplitMix(state);
}

}  // namespace engine
