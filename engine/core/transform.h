#pragma once
/// Pose of a GameObject: local position, rotation and scale relative to its parent, with
/// world-space accessors. Angles in degrees where Euler angles are used (applied in Z, X, Y
/// order like common game engines); y is up.
///
/// The world pose is cached: every local change and every re-parent marks the transform and
/// its whole subtree stale, and the next world read recomputes it from the parent's (cached)
/// pose. Invariant: a stale transform has only stale descendants, so a fresh one can answer
/// from its own cache. Reads are const but refresh the cache; one World per thread.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : _owner(&owner) {}

  GameObject& gameObject() const { return *_owner; }
  Transform* parent() const;

  const glm::vec3& localPosition() const { return _localPosition; }
  const glm::quat& localRotation() const { return _localRotation; }
  const glm::vec3& localScale() const { return _localScale; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& r) { StoreLocalRotation(glm::normalize(r)); }
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 position() const {
    if (_stale) Refresh();
    return _worldPosition;
  }
  glm::quat rotation() const {
    if (_stale) Refresh();
    return _worldRotation;
  }
  /// World scale ignoring shear (product of the local scales up the chain).
  glm::vec3 lossyScale() const {
    if (_stale) Refresh();
    return _worldScale;
  }
  /// Changes whenever the world pose may have changed since the previous call: a local change
  /// of this transform or of an ancestor, or a re-parent. Reading it refreshes the cache.
  /// Physics keeps the value it read after writing a pose; a different value later means
  /// someone else moved the object (a teleport). Setting a local value to what it already
  /// is changes nothing.
  std::uint32_t poseVersion() const {
    if (_stale) Refresh();
    return _poseVersion;
  }
  void SetPosition(const glm::vec3& worldPosition);
  void SetRotation(const glm::quat& worldRotation);
  void SetPositionAndRotation(const glm::vec3& worldPosition, const glm::quat& worldRotation);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::mat4 localToWorldMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const { return glm::inverse(rotation()) * world; }

  /// Turns so that forward points at `target` (no change when target is the position).
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  void Translate(const glm::vec3& worldOffset) { SetPosition(position() + worldOffset); }
  /// Rotates by Euler angles (degrees) in local space.
  void Rotate(const glm::vec3& degrees) { SetLocalRotation(_localRotation * EulerToQuat(degrees)); }

  /// Euler angles (degrees, applied Z then X then Y) to a rotation and back.
  static glm::quat EulerToQuat(const glm::vec3& degrees);
  static glm::vec3 QuatToEuler(const glm::quat& rotation);
  /// Rotation looking along `forward` with `up` as close to up as possible (identity for zero forward).
  static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

 private:
  friend class GameObject;
  friend class World;

  void StoreLocalRotation(const glm::quat& r);
  /// Marks this transform and its subtree stale (the parent changed or a local value did).
  void MarkStale();
  /// Recomputes the world pose from the parent's, refreshing the parent first.
  void Refresh() const;

  GameObject* _owner;
  glm::vec3 _localPosition{0.0f};
  glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 _localScale{1.0f};
  mutable glm::vec3 _worldPosition{0.0f};
  mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 _worldScale{1.0f};
  mutable std::uint32_t _poseVersion = 0;
  mutable bool _stale = false;
};

}  // namespace engine
