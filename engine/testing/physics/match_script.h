#pragma once
// The scripted play of the physics benchmark scene, shared by the World version and the raw
// Bullet version so that both simulate the same bodies doing the same things.
//
// Field: ground top at y = 0, x in [-20, 20], z in [-30, 30]. Goals at z = ±27, keepers
// sweeping across in front of them, a ball, and eight characters that chase the ball or run
// between waypoints and kick the ball towards the far goal when they reach it.

#include <array>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace bench {

struct FieldLayout {
  static constexpr int kCharacters = 8;
  static constexpr float kGroundHalfX = 20.0f;
  static constexpr float kGroundHalfZ = 30.0f;
  static constexpr float kBallRadius = 0.3f;
  static constexpr float kBallMass = 0.45f;
  static constexpr float kCharacterRadius = 0.4f;
  static constexpr float kCharacterHeight = 1.8f;
  static constexpr float kCharacterMass = 70.0f;
  static constexpr float kZoneRadius = 1.5f;
  static constexpr float kGoalZ = 27.0f;
  static constexpr glm::vec3 kGoalSize{6.0f, 2.5f, 2.0f};
  static constexpr glm::vec3 kKeeperSize{1.0f, 1.8f, 0.6f};
  static constexpr float kKeeperZ = 25.0f;
  static constexpr float kStep = 0.02f;

  static glm::vec3 CharacterStart(int i);
  static glm::vec3 BallStart() { return glm::vec3(0.0f, kBallRadius + 0.5f, 0.0f); }
  static glm::vec3 GoalPosition(int side) { return glm::vec3(0.0f, 1.25f, side == 0 ? -kGoalZ : kGoalZ); }
  /// Keeper `side` position at fixed step `step` (sweeps ±4 m across its goal).
  static glm::vec3 KeeperPosition(int side, std::uint64_t step);
  /// True when the ball has left the field and must go back to the centre.
  static bool BallOut(const glm::vec3& ball);
};

/// FNV-1a over the exact bits of poses, in the order they are added. A Transform keeps its
/// rotation normalised: a raw Bullet rotation is normalised once (glm::normalize) before it is
/// added, so that it hashes like the Transform physics wrote from it.
class PoseHash {
 public:
  void Add(const glm::vec3& position, const glm::quat& rotation);
  void Add(float value);
  void Add(std::uint64_t value);
  std::uint64_t value() const { return _hash; }

 private:
  std::uint64_t _hash = 1469598103934665603ull;
};

/// What the characters do, decided once per fixed step from positions alone.
class MatchScript {
 public:
  struct Kick {
    bool kick = false;
    glm::vec3 velocity{0.0f};  // new ball velocity
  };

  MatchScript();
  /// Horizontal velocity for character `i` this step (m/s; y is left to gravity).
  glm::vec3 CharacterVelocity(int i, const glm::vec3& position, const glm::vec3& ball);
  /// Whether character `i` kicks the ball this step.
  Kick KickBy(int i, const glm::vec3& position, const glm::vec3& ball);
  /// Call once per fixed step, after the characters.
  void EndStep() { ++_step; }
  std::uint64_t step() const { return _step; }

 private:
  float Random01();

  std::uint64_t _step = 0;
  std::uint64_t _rng = 0x2545F4914F6CDD1Dull;
  std::array<glm::vec3, FieldLayout::kCharacters> _waypoints{};
  std::array<std::uint64_t, FieldLayout::kCharacters> _nextKick{};
};

}  // namespace bench
