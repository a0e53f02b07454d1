#pragma once
/// Conversions between glm and Bullet types (internal to engine/physics).

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <bit>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::physics {

inline btVector3 ToBullet(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBullet(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBullet(const glm::vec3& position, const glm::quat& rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

/// True when the two rotations hold the same bits.
inline bool SameBits(const glm::quat& a, const glm::quat& b) {
  for (int i = 0; i < 4; ++i) {
    if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
  }
  return true;
}
/// True when the two bases hold the same bits (signed zeros and NaNs told apart).
inline bool SameBits(const btMatrix3x3& a, const btMatrix3x3& b) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      if (std::bit_cast<std::uint32_t>(a[r][c]) != std::bit_cast<std::uint32_t>(b[r][c])) return false;
    }
  }
  return true;
}

}  // namespace engine::physics
