#pragma once
/// The record handed to OnCollisionEnter/OnCollisionExit, and the hit of a ray query.
/// Pointers in them are valid during the callback (or until the next physics change) only.

#include <array>

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace engine::physics {

class Collider;
class Rigidbody;

struct ContactPoint {
  /// World position of the contact, metres.
  glm::vec3 point{0.0f};
  /// Unit normal pointing from the other collider towards the receiving one.
  glm::vec3 normal{0.0f};
  /// Signed distance between the surfaces at the step's start, metres: <= 0 while they touch;
  /// positive where the solver stopped a closing body at the surface within the step.
  float separation = 0.0f;
};

struct Collision {
  static constexpr int kMaxContacts = 4;

  /// The other collider, its object and its body (null when the other side is static).
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;
  /// Velocity of the other side relative to the receiving one, m/s: on enter the approach velocity
  /// (the faster of the starts of this step and of the step before), on exit at this step's start.
  glm::vec3 relativeVelocity{0.0f};
  /// Touching points of this step; none on exit.
  int contactCount = 0;
  std::array<ContactPoint, kMaxContacts> contacts{};

  /// First contact's normal (zero without contacts).
  glm::vec3 normal() const { return contactCount > 0 ? contacts[0].normal : glm::vec3(0.0f); }
  /// First contact's point (zero without contacts).
  glm::vec3 point() const { return contactCount > 0 ? contacts[0].point : glm::vec3(0.0f); }
};

/// What a ray query hit.
struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  /// World hit point and the surface normal there (unit, facing the ray origin's side).
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  /// Distance from the ray origin, metres.
  float distance = 0.0f;
};
}  // namespace engine::physics
