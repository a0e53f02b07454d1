#pragma once
/// Camera impulses: short shakes that sources emit and listeners add to what a brain shows.
///
/// An impulse displaces a listener back and forth along its velocity: displacement =
/// velocity × amplitude × envelope × signal × attenuation, where
/// - envelope = (1 − age / decay)², so the shake is strongest at once and reaches exactly zero
///   `decay` unscaled seconds after it was emitted (then it is dropped);
/// - signal is a deterministic mix of two sines around `frequency`, in [−1, 1], whose phases come
///   from a hash of the impulse's emission number (no wall clock, no shared random stream);
/// - attenuation is 1 within `impactRadius` of the impulse's position and falls smoothly to 0
///   over the next `dissipationDistance` metres.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include <glm/vec3.hpp>

namespace engine {
class DataNode;
}

namespace engine::camera {

struct ImpulseDefinition {
  /// Metres of displacement per unit of velocity at the start of the shake (>= 0).
  float amplitude = 0.5f;
  /// Main shake frequency in hertz (> 0).
  float frequency = 10.0f;
  /// Unscaled seconds from emission until the shake has died out (> 0).
  float decay = 0.5f;
  /// The velocity of a plain Shake() (scaled by the force of Shake(force)).
  glm::vec3 defaultVelocity{0.0f, -1.0f, 0.0f};
  /// Full strength within this distance of the impulse (metres); infinite by default.
  float impactRadius = std::numeric_limits<float>::infinity();
  /// Beyond the radius, the strength falls to zero over this distance (metres, >= 0).
  float dissipationDistance = 0.0f;

  /// Reads an impulse record (docs/data.md, "Camera impulses"); DataError on bad values.
  static ImpulseDefinition FromData(const DataNode& node);
};

/// The impulses alive in one World, in a fixed pool (emitting never allocates). When the pool is
/// full a new impulse replaces the one nearest to its end.
class ImpulseField {
 public:
  static constexpr std::size_t kCapacity = 16;

  /// Adds an impulse at world `position` moving listeners along `velocity`; throws
  /// ArgumentOutOfRange("position"/"velocity") for non-finite vectors. It is sampled at age 0
  /// in the next camera phase and ages from then on.
  void Emit(const ImpulseDefinition& definition, const glm::vec3& position, const glm::vec3& velocity);
  /// Ages every impulse by `deltaTime` unscaled seconds (except those emitted since the last
  /// call) and drops the ones that have died out.
  void Advance(float deltaTime);
  /// Sum of every live impulse's displacement for a listener at `listenerPosition`.
  glm::vec3 Displacement(const glm::vec3& listenerPosition) const;

  std::size_t activeCount() const { return _count; }
  /// Impulses emitted since the World began.
  std::uint64_t emittedCount() const { return _emitted; }

 private:
  struct Impulse {
    ImpulseDefinition definition;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float phase1 = 0.0f;
    float phase2 = 0.0f;
    bool fresh = true;
  };
  static glm::vec3 DisplacementOf(const Impulse& impulse, const glm::vec3& listenerPosition);

  std::array<Impulse, kCapacity> _impulses{};
  std::size_t _count = 0;
  std::uint64_t _emitted = 0;
};

}  // namespace engine::camera
