#pragma once
/// Pose of a GameObject: local position, rotation and scale relative to its parent, with
/// world-space accessors computed through the parent chain. Angles in degrees where Euler
/// angles are used (applied in Z, X, Y order like common game engines); y is up.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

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
  void SetLocalPosition(const glm::vec3& p) { _localPosition = p; }
  void SetLocalRotation(const glm::quat& r) { _localRotation = glm::normalize(r); }
  void SetLocalScale(const glm::vec3& s) { _localScale = s; }
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 position() const;
  glm::quat rotation() const;
  /// World scale ignoring shear (product of the local scales up the chain).
  glm::vec3 lossyScale() const;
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
  GameObject* _owner;
  glm::vec3 _localPosition{0.0f};
  glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 _localScale{1.0f};
};

}  // namespace engine
