/*
 * Keeps a body's settings and passes motion requests on to its Bullet body. A setting is stored in
 * the component first and then announced to the PhysicsWorld, if there is one. Velocity lives in
 * the Bullet body while _body is set and in the kept fields otherwise, and the getters and setters
 * choose between the two. MovePosition and MoveRotation just record a target and raise a flag.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>

#include "engine/core/error.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"

namespace engine::physics {

namespace {
void CheckDrag(float value, const char* argument) {
  if (!std::isfinite(value) || value < 0.0f) {
    throw ArgumentOutOfRange(argument, "must be finite and >= 0, got " + std::to_string(value));
  }
}

// Zeroes each component whose flag is set in c. The caller passes the flags for the three axes, so
// the same code serves position and rotation constraints.
glm::vec3 Frozen(const glm::vec3& v, RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                 RigidbodyConstraints z) {
  return glm::vec3(Has(c, x) ? 0.0f : v.x, Has(c, y) ? 0.0f : v.y, Has(c, z) ? 0.0f : v.z);
}
}  // namespace

void Rigidbody::SetMass(float mass) {
  if (!std::isfinite(mass) || mass <= 0.0f) {
    throw ArgumentOutOfRange("mass", "must be finite and > 0, got " + std::to_string(mass));
  }
  _mass = mass;
  SettingsChanged();
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (_isKinematic == kinematic) return;
  _isKinematic = kinematic;
  SettingsChanged();
}

void Rigidbody::SetUseGravity(bool use) {
  _useGravity = use;
  SettingsChanged();
}

void Rigidbody::SetDrag(float drag) {
  CheckDrag(drag, "drag");
  _drag = drag;
  SettingsChanged();
}

void Rigidbody::SetAngularDrag(float drag) {
  CheckDrag(drag, "angularDrag");
  _angularDrag = drag;
  SettingsChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  _constraints = constraints;
  SettingsChanged();
  // Writing the current velocities back runs them through Frozen under the new constraints, so
  // motion on a newly frozen axis stops at once: with FreezePositionY, (3, -2, 1) becomes (3, 0,
  // 1).
  SetVelocity(velocity());
  SetAngularVelocity(angularVelocity());
}

void Rigidbody::SetContinuousCollision(bool continuous) {
  _continuous = continuous;
  SettingsChanged();
}

void Rigidbody::SettingsChanged() {
  if (_physics) _physics->SettingsChanged(*this);
}

glm::vec3 Rigidbody::velocity() const { return _body ? ToGlm(_body->getLinearVelocity()) : _velocity; }

glm::vec3 Rigidbody::angularVelocity() const { return _body ? ToGlm(_body->getAngularVelocity()) : _angularVelocity; }

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  if (_isKinematic) return;
  const glm::vec3 v = Frozen(velocity, _constraints, RigidbodyConstraints::FreezePositionX,
                             RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ);
  if (!_body) {
    _velocity = v;
    return;
  }
  _body->setLinearVelocity(ToBullet(v));
  // Setting a velocity does not wake a sleeping Bullet body, so a nonzero one activates it; a zero
  // one lets a sleeper sleep on.
  if (v != glm::vec3(0.0f)) _body->activate(true);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
  if (_isKinematic) return;
  const glm::vec3 v = Frozen(velocity, _constraints, RigidbodyConstraints::FreezeRotationX,
                             RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ);
  if (!_body) {
    _angularVelocity = v;
    return;
  }
  _body->setAngularVelocity(ToBullet(v));
  if (v != glm::vec3(0.0f)) _body->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (_isKinematic) return;
  if (!_body) {
    // Outside physics only the instant modes have a meaning: they change the kept velocity.
    if (mode == ForceMode::Impulse) SetVelocity(_velocity + force / _mass);
    if (mode == ForceMode::VelocityChange) SetVelocity(_velocity + force);
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      _body->applyCentralForce(ToBullet(force));
      break;
    case ForceMode::Acceleration:
      // Multiplying by the mass cancels Bullet's division by it: 3 m/s² on a 2 kg body is passed
      // as 6 N.
      _body->applyCentralForce(ToBullet(force * _mass));
      break;
    case ForceMode::Impulse:
      _body->applyCentralImpulse(ToBullet(force));
      break;
    case ForceMode::VelocityChange:
      // The linear factor scales the change per axis, so an axis whose factor is 0 gains no speed.
      _body->setLinearVelocity(_body->getLinearVelocity() + ToBullet(force) * _body->getLinearFactor());
      break;
  }
  _body->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  // Without a Bullet body a torque is dropped in every mode, whereas AddForce keeps the instant
  // modes in the stored velocity.
  if (_isKinematic || !_body) return;
  const btVector3 t = ToBullet(torque);
  switch (mode) {
    case ForceMode::Force:
      _body->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Inverting the inverse inertia tensor gives the inertia tensor, which turns the wanted
      // angular acceleration into a torque.
      _body->applyTorque(_body->getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse:
      _body->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      _body->setAngularVelocity(_body->getAngularVelocity() + t * _body->getAngularFactor());
      break;
  }
  _body->activate(true);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
  _movePosition = position;
  _hasMovePosition = true;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
  _moveRotation = glm::normalize(rotation);
  _hasMoveRotation = true;
}

bool Rigidbody::IsSleeping() const { return _body && !_isKinematic && _body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Sleep() {
  if (!_body || _isKinematic) return;
  // The velocities are cleared too, so a later wake starts from rest instead of resuming the old
  // motion.
  _body->setLinearVelocity(btVector3(0, 0, 0));
  _body->setAngularVelocity(btVector3(0, 0, 0));
  _body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (_body && !_isKinematic) _body->activate(true);
}

void Rigidbody::OnEnable() { world().Get<PhysicsWorld>().Enable(*this); }

void Rigidbody::OnDisable() {
  if (_physics) _physics->Disable(*this);
}

void Rigidbody::OnDestroy() {
  if (_physics) _physics->Release(*this);
}

}  // namespace engine::physics
