#pragma once
/// Seeded random numbers for one World (xoshiro256**). Every gameplay draw goes through
/// it, and the conversions below are our own, so a seed reproduces a match exactly on any
/// standard library.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t seed() const { return _seed; }

  std::uint64_t NextU64();
  /// Uniform in [0, 1).
  double NextDouble();
  /// Uniform float in [0, 1] (both ends reachable, like a game engine's random value).
  float Value();
  /// Uniform float in [min, max]; min when max <= min.
  float Range(float min, float max);
  /// Uniform integer in [min, max) (max exclusive); min when max <= min.
  int Range(int min, int max);
  /// A point uniformly inside the unit circle / sphere, and on the unit sphere.
  glm::vec2 InsideUnitCircle();
  glm::vec3 InsideUnitSphere();
  glm::vec3 OnUnitSphere();
  /// A uniformly distributed rotation.
  glm::quat Rotation();

  /// A seed for an independent stream (e.g. a batch match index), derived from this seed.
  static std::uint64_t Derive(std::uint64_t seed, std::uint64_t stream);

 private:
  std::uint64_t _seed = 1;
  std::uint64_t _s[4] = {};
};

}  // namespace engine
