/*
 * Keeps a local pose and works out the world pose on demand. Local setters store a value only if
 * it differs and then mark the subtree stale; the next world read runs Refresh, which brings stale
 * ancestors up to date first. World setters convert their target into the parent's space and end
 * in the local setters, so they share the same caching. The static helpers convert between
 * quaternions, Euler angles and look directions, with z as forward.
 */
#include "engine/core/transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = _owner->parent();
  return p ? &p->transform() : nullptr;
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { StoreLocalRotation(EulerToQuat(degrees)); }

void Transform::SetLocalPosition(const glm::vec3& p) {
  if (p == _localPosition) return;
  _localPosition = p;
  MarkStale();
}

void Transform::StoreLocalRotation(const glm::quat& r) {
  if (r == _localRotation) return;
  _localRotation = r;
  MarkStale();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  if (s == _localScale) return;
  _localScale = s;
  MarkStale();
}

void Transform::MarkStale() {
  // A stale transform already has a stale subtree (see the invariant in the header).
  if (_stale) return;
  _stale = true;
  for (GameObject* child : _owner->children()) child->transform().MarkStale();
}

void Transform::Refresh() const {
  if (const Transform* p = parent()) {
    // The parent's cached fields are read directly below, so they must be current by then.
    if (p->_stale) p->Refresh();
    if (_localPosition == glm::vec3(0.0f) && _localRotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) &&
        _localScale == glm::vec3(1.0f)) {
      // Placed at the parent: what the general case gives, without its arithmetic.
      _worldPosition = p->_worldPosition;
      _worldRotation = glm::normalize(p->_worldRotation);
      _worldScale = p->_worldScale;
    } else {
      // Scale, then rotation, then offset. With the parent at (10, 0, 0), scaled by 2 and turned
      // 90 degrees about y, local (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (12, 0, 0).
      _worldPosition = p->_worldPosition + p->_worldRotation * (p->_worldScale * _localPosition);
      _worldRotation = glm::normalize(p->_worldRotation * _localRotation);
      _worldScale = p->_worldScale * _localScale;
    }
  } else {
    _worldPosition = _localPosition;
    _worldRotation = _localRotation;
    _worldScale = _localScale;
  }
  _stale = false;
  // Counts refreshes, not changes: several local changes before one read raise it by one.
  ++_poseVersion;
}

void Transform::SetPosition(const glm::vec3& worldPosition) {
  const Transform* p = parent();
  if (!p) {
    SetLocalPosition(worldPosition);
    return;
  }
  const glm::vec3 scale = p->lossyScale();
  // Undoes the parent's offset and rotation, and the scale is divided out below. An axis with zero
  // scale cannot be inverted, so its local coordinate becomes 0.
  const glm::vec3 unrotated = glm::inverse(p->rotation()) * (worldPosition - p->position());
  SetLocalPosition(glm::vec3(scale.x != 0 ? unrotated.x / scale.x : 0.0f, scale.y != 0 ? unrotated.y / scale.y : 0.0f,
                             scale.z != 0 ? unrotated.z / scale.z : 0.0f));
}

void Transform::SetRotation(const glm::quat& worldRotation) {
  const Transform* p = parent();
  StoreLocalRotation(glm::normalize(p ? glm::inverse(p->rotation()) * worldRotation : worldRotation));
}

void Transform::SetPositionAndRotation(const glm::vec3& worldPosition, const glm::quat& worldRotation) {
  SetPosition(worldPosition);
  SetRotation(worldRotation);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::mat4 Transform::localToWorldMatrix() const {
  // Matrices apply from right to left, so a point is scaled, rotated and then moved, as in
  // TransformPoint.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position()) * glm::mat4_cast(rotation());
  return glm::scale(m, lossyScale());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return position() + rotation() * (lossyScale() * local);
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  const glm::vec3 s = lossyScale();
  const glm::vec3 r = glm::inverse(rotation()) * (world - position());
  return glm::vec3(s.x != 0 ? r.x / s.x : 0.0f, s.y != 0 ? r.y / s.y : 0.0f, s.z != 0 ? r.z / s.z : 0.0f);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 dir = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts first: z, then x, then y. QuatToEuler relies on this order.
  return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
  // Inverse of qy * qx * qz; angles normalised to [0, 360).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m = Ry * Rx * Rz; element m[col][row] in glm.
  const float sx = -m[2][1];
  float x, y, z;
  // The limit is an x angle of about 89.7 degrees. Beyond it y and z turn about nearly the same
  // axis and cannot be told apart.
  if (std::fabs(sx) < 0.99999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put everything in y.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    // With z taken as 0, the first column is (cos y, 0, -sin y), which gives y directly.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    deg[i] = std::fmod(deg[i], 360.0f);
    if (deg[i] < 0) deg[i] += 360.0f;
    // A tiny negative angle lands just below 360 after the addition, so it is snapped to 0; -90
    // simply becomes 270.
    if (deg[i] >= 360.0f - 1e-4f) deg[i] = 0.0f;
  }
  return deg;
}

glm::quat Transform::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = glm::normalize(forward);
  glm::vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Forward parallel to up: pick any right vector.
    r = glm::cross(glm::vec3(0, 0, 1), f);
    // Reached when forward lies along z as well, where the first substitute also gives a zero
    // cross product.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  // Up is rebuilt from the two unit axes, so the three columns are perpendicular even if the given
  // up was tilted.
  const glm::vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
