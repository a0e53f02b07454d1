/*
 * Keeps a fixed pool of decaying shakes and sums their offsets at a point. Emit fills a slot,
 * Advance ages the slots and closes the gaps left by finished ones, and Displacement reads them
 * without changing anything. The first `_count` slots are the live ones, and all loops rely on
 * that. The file also reads a shake's shape from data and rejects values out of range.
 */
#include "engine/camera/impulse.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/camera/camera_state.h"
#include "engine/core/error.h"
#include "engine/resources/data_node.h"
#include "engine/resources/data_vectors.h"

namespace engine::camera {

namespace {

constexpr float kTwoPi = 6.28318530718f;
/// The second sine runs this much faster than the main frequency, so the shake never repeats
/// exactly within its short life.
constexpr float kSecondHarmonic = 2.31f;
// The second sine gets the remaining 0.3, so the weights add up to 1 and the mixed signal stays
// within [-1, 1].
constexpr float kMainWeight = 0.7f;

/// SplitMix64 step: a well-mixed 64-bit value from a counter.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

/// An angle in [0, 2π) from the top 24 bits of `bits`.
float PhaseFrom(std::uint64_t bits) { return static_cast<float>(bits >> 40) / 16777216.0f * kTwoPi; }

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Falls along a smoothstep curve, flat at both ends, so a listener crossing either edge sees no
// jump in strength. With radius 5 and dissipation 10, distance 7.5 gives t = 0.25 and a strength
// of about 0.84. An infinite radius returns on the first test, before it could enter the
// subtraction.
float Attenuation(const ImpulseDefinition& definition, float distance) {
  if (distance <= definition.impactRadius) return 1.0f;
  // A zero dissipation distance means a hard edge at the radius; returning here also avoids
  // dividing by zero.
  if (!(definition.dissipationDistance > 0.0f)) return 0.0f;
  const float t = (distance - definition.impactRadius) / definition.dissipationDistance;
  if (t >= 1.0f) return 0.0f;
  return 1.0f - t * t * (3.0f - 2.0f * t);
}

}  // namespace

ImpulseDefinition ImpulseDefinition::FromData(const DataNode& node) {
  node.RejectUnknown({"amplitude", "frequency", "decay", "defaultVelocity", "impactRadius", "dissipationDistance"});
  ImpulseDefinition definition;
  definition.amplitude = node.Get("amplitude", 0.0f, 100.0f);
  // Double bounds, so that messages show them as written (0.001, not 0.0010000000474974513).
  definition.frequency = node.Child("frequency").RequireRange(0.01, 1000.0).As<float>();
  // The lower bound keeps decay above zero, since ages are later divided by it.
  definition.decay = node.Child("decay").RequireRange(0.001, 60.0).As<float>();
  // These three keys may be absent, in which case the defaults of the struct stand.
  if (auto velocity = node.Find("defaultVelocity")) definition.defaultVelocity = AsVec3(*velocity);
  if (auto radius = node.Find("impactRadius")) definition.impactRadius = radius->RequireRange(0.0f, 1e6f).As<float>();
  if (auto distance = node.Find("dissipationDistance")) {
    definition.dissipationDistance = distance->RequireRange(0.0f, 1e6f).As<float>();
  }
  return definition;
}

// Both checks come before any change, so a throw leaves the pool and the emission count as they
// were.
void ImpulseField::Emit(const ImpulseDefinition& definition, const glm::vec3& position, const glm::vec3& velocity) {
  if (!IsFinite(position)) throw ArgumentOutOfRange("position", "an impulse needs a finite position");
  if (!IsFinite(velocity)) throw ArgumentOutOfRange("velocity", "an impulse needs a finite velocity");
  std::size_t slot = _count;
  if (_count == kCapacity) {
    // Replace the impulse closest to dying out.
    slot = 0;
    float latest = -1.0f;
    for (std::size_t i = 0; i < _count; ++i) {
      // Compared by share of life, not by seconds left: age 0.4 of 0.5 (0.8) is replaced before
      // age 1 of 2 (0.5). On a tie the lowest slot goes.
      const float progress = _impulses[i].age / _impulses[i].definition.decay;
      if (progress > latest) {
        latest = progress;
        slot = i;
      }
    }
  } else {
    ++_count;
  }
  const std::uint64_t bits = Mix(++_emitted);
  Impulse& impulse = _impulses[slot];
  impulse.definition = definition;
  impulse.position = position;
  impulse.velocity = velocity;
  impulse.age = 0.0f;
  impulse.phase1 = PhaseFrom(bits);
  // PhaseFrom reads only the top 24 bits, so the shift brings up the next 24 and the two phases
  // share no bits of the hash.
  impulse.phase2 = PhaseFrom(bits << 24);
  impulse.fresh = true;
}

void ImpulseField::Advance(float deltaTime) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _count; ++i) {
    Impulse& impulse = _impulses[i];
    // The first call after emission only clears the flag; otherwise a long frame would skip the
    // strongest part of the shake.
    if (impulse.fresh) {
      impulse.fresh = false;
    } else {
      impulse.age += deltaTime;
    }
    if (impulse.age + kTimeSlack >= impulse.definition.decay) continue;
    // `kept` never exceeds `i`, so compacting in place overwrites only slots already visited.
    // Survivors keep their order.
    if (kept != i) _impulses[kept] = impulse;
    ++kept;
  }
  _count = kept;
}

glm::vec3 ImpulseField::DisplacementOf(const Impulse& impulse, const glm::vec3& listenerPosition) {
  const ImpulseDefinition& definition = impulse.definition;
  // Squared below to form the envelope: at age 0.25 of 0.5, half the life remains and a quarter of
  // the strength.
  const float remaining = 1.0f - impulse.age / definition.decay;
  if (!(remaining > 0.0f)) return glm::vec3(0.0f);
  const float attenuation = Attenuation(definition, glm::distance(listenerPosition, impulse.position));
  if (attenuation == 0.0f) return glm::vec3(0.0f);
  const float angle = kTwoPi * definition.frequency * impulse.age;
  const float signal = kMainWeight * std::sin(angle + impulse.phase1) +
                       (1.0f - kMainWeight) * std::sin(kSecondHarmonic * angle + impulse.phase2);
  return impulse.velocity * (definition.amplitude * remaining * remaining * signal * attenuation);
}

glm::vec3 ImpulseField::Displacement(const glm::vec3& listenerPosition) const {
  glm::vec3 sum(0.0f);
  for (std::size_t i = 0; i < _count; ++i) sum += DisplacementOf(_impulses[i], listenerPosition);
  return sum;
}

}  // namespace engine::camera
