/*
 * Decides what the characters and keepers do at each fixed step, from positions and a step counter
 * rather than from a physics engine, and hashes poses so that two runs can be compared.
 * CharacterVelocity and KickBy draw from one random state, so a run repeats only when both are
 * called in the same order with the same positions. EndStep, after the last character, advances
 * the counter that times waypoints and kicks.
 */
#include "engine/testing/physics/match_script.h"

#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>

namespace bench {

namespace {
constexpr float kRunSpeed = 5.0f;
constexpr float kKickSpeed = 12.0f;
constexpr float kKickReach = 1.0f;
constexpr std::uint64_t kKickCooldown = 40;
constexpr std::uint64_t kRetargetEvery = 120;
}  // namespace

void PoseHash::Add(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  // Lowest byte first, taken by shifts, so the byte order of the host does not matter.
  for (int i = 0; i < 4; ++i) _hash = (_hash ^ ((bits >> (8 * i)) & 0xFFu)) * 1099511628211ull;
}

void PoseHash::Add(std::uint64_t value) {
  for (int i = 0; i < 8; ++i) _hash = (_hash ^ ((value >> (8 * i)) & 0xFFu)) * 1099511628211ull;
}

void PoseHash::Add(const glm::vec3& position, const glm::quat& rotation) {
  for (float v : {position.x, position.y, position.z, rotation.w, rotation.x, rotation.y, rotation.z}) Add(v);
}

glm::vec3 FieldLayout::CharacterStart(int i) {
  const float side = i < kCharacters / 2 ? -1.0f : 1.0f;
  const int k = i % (kCharacters / 2);
  // Character 5 has k = 1 on the positive side and starts at (-3, 0.9, 8).
  return glm::vec3(-9.0f + 6.0f * static_cast<float>(k), kCharacterHeight * 0.5f, side * (6.0f + 2.0f * k));
}

glm::vec3 FieldLayout::KeeperPosition(int side, std::uint64_t step) {
  const float t = static_cast<float>(step) * kStep;
  const float x = 4.0f * std::sin(1.3f * t + (side == 0 ? 0.0f : 1.7f));
  return glm::vec3(x, kKeeperSize.y * 0.5f, side == 0 ? -kKeeperZ : kKeeperZ);
}

bool FieldLayout::BallOut(const glm::vec3& ball) {
  return std::fabs(ball.x) > kGroundHalfX || std::fabs(ball.z) > kGroundHalfZ || ball.y < -2.0f;
}

MatchScript::MatchScript() {
  for (glm::vec3& w : _waypoints) w = glm::vec3(0.0f);
}

float MatchScript::Random01() {
  _rng ^= _rng << 13;
  _rng ^= _rng >> 7;
  _rng ^= _rng << 17;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(_rng >> 40) / static_cast<float>(1ull << 24);
}

glm::vec3 MatchScript::CharacterVelocity(int i, const glm::vec3& position, const glm::vec3& ball) {
  auto index = static_cast<std::size_t>(i);
  glm::vec3 target;
  if (i % 2 == 0) {
    target = ball;  // chasers
  } else {
    // True at step 0 as well, so a runner has a waypoint before it first moves.
    if (_step % kRetargetEvery == 0) {
      _waypoints[index] = glm::vec3((Random01() * 2.0f - 1.0f) * 15.0f, 0.0f, (Random01() * 2.0f - 1.0f) * 22.0f);
    }
    target = _waypoints[index];
  }
  glm::vec3 to = target - position;
  to.y = 0.0f;
  const float distance = glm::length(to);
  if (distance < 0.2f) return glm::vec3(0.0f);
  // Full speed until 1.25 m away, then slower: at 0.5 m it is 2 m/s.
  return to * (std::fmin(kRunSpeed, distance * 4.0f) / distance);
}

MatchScript::Kick MatchScript::KickBy(int i, const glm::vec3& position, const glm::vec3& ball) {
  auto index = static_cast<std::size_t>(i);
  Kick kick;
  if (_step < _nextKick[index] || glm::distance(position, ball) > FieldLayout::kCharacterRadius + kKickReach) {
    return kick;
  }
  // A kick at step 100 blocks this character until step 140.
  _nextKick[index] = _step + kKickCooldown;
  const float goalZ = i < FieldLayout::kCharacters / 2 ? FieldLayout::kGoalZ : -FieldLayout::kGoalZ;
  const glm::vec3 aim((Random01() * 2.0f - 1.0f) * 6.0f, 0.0f, goalZ);
  glm::vec3 dir = aim - ball;
  dir.y = 0.0f;
  dir = glm::normalize(dir);
  kick.kick = true;
  kick.velocity = dir * kKickSpeed + glm::vec3(0.0f, 2.0f + 3.0f * Random01(), 0.0f);
  return kick;
}

}  // namespace bench
