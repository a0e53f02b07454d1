/*
 * Computes a camera's pose each update from its targets, damped against the pose of the update
 * before. Enabling registers the camera with the system, which then calls UpdateState; disabling
 * takes it out again. `_hasState` tells whether the stored pose may serve as a starting point for
 * damping.
 */
#include "engine/camera/virtual_camera.h"

#include "engine/camera/camera_system.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine::camera {

namespace {
/// Squared distance under which a look-at point counts as the camera's own position.
constexpr float kSameSpot = 1e-10f;
}  // namespace

CameraState VirtualCamera::state() const {
  if (_hasState) return _state;
  return CameraState{transform().position(), transform().rotation(), fieldOfView};
}

void VirtualCamera::Prioritize() {
  // A disabled camera has no system and needs no number here, as enabling it draws a new one.
  if (_system) _activationOrder = _system->NextActivation();
}

void VirtualCamera::OnEnable() {
  _system = &world().Get<CameraSystem>();
  // Without this, a camera enabled again would glide in from wherever it was last shown.
  _hasState = false;
  _activationOrder = _system->NextActivation();
  _system->Register(*this);
}

void VirtualCamera::OnDisable() {
  if (_system) _system->Unregister(*this);
  _system = nullptr;
}

void VirtualCamera::UpdateState(float deltaTime) {
  Transform& own = transform();
  glm::vec3 position = own.position();
  if (GameObject* target = follow.Get()) {
    const glm::vec3 wanted = target->transform().position() + followOffset;
    const float residual = _hasState ? DampResidual(followDamping, deltaTime) : 0.0f;
    // A residual of 0.1 on a gap of 2 metres leaves the camera 0.2 metres short. With no stored
    // state the residual is 0, so the stale `_state` drops out and the camera lands on its target.
    position = wanted + (_state.position - wanted) * residual;
  }

  glm::quat rotation = own.rotation();
  if (GameObject* target = lookAt.Get()) {
    // Aims from the position just computed, so following has to come first.
    const glm::vec3 toPoint = target->transform().position() + lookAtOffset - position;
    if (glm::dot(toPoint, toPoint) > kSameSpot) {
      const glm::quat wanted = Transform::LookRotation(toPoint);
      const float residual = _hasState ? DampResidual(lookAtDamping, deltaTime) : 0.0f;
      rotation = glm::normalize(glm::slerp(_state.rotation, wanted, 1.0f - residual));
    } else if (_hasState) {
      rotation = _state.rotation;  // no direction to aim along: hold the last aim
    }
  }

  _state = CameraState{position, rotation, fieldOfView};
  _hasState = true;
  // Without a target, the next update reads the pose back from this transform, so moves made by
  // other code take effect.
  own.SetPositionAndRotation(position, rotation);
}

}  // namespace engine::camera
