#pragma once
/// `Rigidbody`: makes its object (and the colliders beneath it that have no nearer body) one
/// rigid body. Dynamic by default: moved by gravity, forces and contacts, and its pose is
/// written back to the Transform after every physics step. A kinematic body is never pushed; it
/// moves with MovePosition/MoveRotation (and then pushes dynamic bodies with the velocity of that
/// move) or by setting its Transform (a teleport, from rest). Setting the Transform of a dynamic
/// body teleports it, keeping its velocity.
/// The centre of mass is the object's origin. Units: metres, seconds, kilograms, radians.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

class btRigidBody;

namespace engine::physics {

class PhysicsWorld;

enum class ForceMode : std::uint8_t {
  Force,           ///< newtons, spread over the next step
  Acceleration,    ///< m/s², spread over the next step, mass ignored
  Impulse,         ///< N·s, at once
  VelocityChange,  ///< m/s, at once, mass ignored
};

/// Axes on which a body may not move or turn (world axes), as bit flags.
enum class RigidbodyConstraints : std::uint8_t {
  None = 0,
  FreezePositionX = 1 << 0,
  FreezePositionY = 1 << 1,
  FreezePositionZ = 1 << 2,
  FreezeRotationX = 1 << 3,
  FreezeRotationY = 1 << 4,
  FreezeRotationZ = 1 << 5,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flag)) != 0;
}

class Rigidbody : public Component {
 public:
  Rigidbody() = default;

  /// Kilograms, > 0 (ArgumentOutOfRange otherwise).
  float mass() const { return _mass; }
  void SetMass(float mass);
  bool isKinematic() const { return _isKinematic; }
  void SetKinematic(bool kinematic);
  bool useGravity() const { return _useGravity; }
  void SetUseGravity(bool use);
  /// Linear drag in 1/s, >= 0: each step the velocity is divided by (1 + drag·dt).
  float drag() const { return _drag; }
  void SetDrag(float drag);
  /// Angular drag in 1/s, >= 0, same rule as drag.
  float angularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  RigidbodyConstraints constraints() const { return _constraints; }
  void SetConstraints(RigidbodyConstraints constraints);
  /// Swept collision for fast bodies (e.g. a ball) so that they do not tunnel through thin shapes.
  bool continuousCollision() const { return _continuous; }
  void SetContinuousCollision(bool continuous);

  /// Linear velocity, m/s. Setting it on a kinematic body does nothing; frozen axes stay 0.
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  /// Angular velocity, rad/s (world axes).
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& velocity);
  /// Applies a force at the centre of mass (see ForceMode); ignored by kinematic bodies.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  /// Applies a torque (N·m for Force, N·m·s for Impulse; mass ignored in the other two modes).
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  /// Moves a kinematic body to `position` during the next physics step (it pushes what is in the
  /// way); a dynamic body is teleported there at the next step.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();
  /// True while the body takes part in physics (enabled on an active object). Disabled, it
  /// keeps its Bullet body, and its velocity for when it comes back.
  bool inPhysics() const { return _body != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() final;

 private:
  friend class PhysicsWorld;
  friend class PhysicsScene;

  void SettingsChanged();

  PhysicsWorld* _physics = nullptr;
  int _slot = -1;
  btRigidBody* _body = nullptr;  // owned by the PhysicsWorld; null while not in physics

  float _mass = 1.0f;
  float _drag = 0.0f;
  float _angularDrag = 0.05f;
  bool _isKinematic = false;
  bool _useGravity = true;
  bool _continuous = false;
  RigidbodyConstraints _constraints = RigidbodyConstraints::None;

  // Kept while not in physics and handed to the body when it joins.
  glm::vec3 _velocity{0.0f};
  glm::vec3 _angularVelocity{0.0f};

  // Pending MovePosition/MoveRotation for the next step.
  glm::vec3 _movePosition{0.0f};
  glm::quat _moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool _hasMovePosition = false;
  bool _hasMoveRotation = false;

  // The pose physics last wrote to (or read from) the Transform (a kinematic move's target).
  glm::vec3 _syncedPosition{0.0f};
  glm::quat _syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Velocity at the start of the latest step and of the one before, for collision records.
  glm::vec3 _stepStartVelocity{0.0f};
  glm::vec3 _previousStepVelocity{0.0f};
};

}  // namespace engine::physics
