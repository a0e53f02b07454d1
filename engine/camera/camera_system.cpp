/*
 * Runs the camera update once per frame and keeps the lists of cameras and brains taking part in
 * it. The lists hold plain pointers and own nothing, so a camera or brain has to unregister before
 * it is destroyed.
 */
#include "engine/camera/camera_system.h"

#include <algorithm>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"

namespace engine::camera {

void CameraSystem::OnPhase(FramePhase phase) {
  if (phase == FramePhase::CameraBrain) Update(_world.time().unscaledDeltaTime());
}

void CameraSystem::Update(float deltaTime) {
  _impulses.Advance(deltaTime);
  // Cameras move before brains run, so brains work from this frame's states and not the previous
  // ones.
  for (VirtualCamera* camera : _cameras) camera->UpdateState(deltaTime);
  for (CameraBrain* brain : _brains) brain->UpdateBrain(deltaTime);
}

VirtualCamera* CameraSystem::HighestPriority() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* camera : _cameras) {
    // Activation numbers grow with each request, so of two cameras at priority 10, order 3 beats
    // order 2 wherever they stand in the list.
    if (!best || camera->priority > best->priority ||
        (camera->priority == best->priority && camera->activationOrder() > best->activationOrder())) {
      best = camera;
    }
  }
  return best;
}

void CameraSystem::Register(VirtualCamera& camera) {
  // A camera listed twice would be updated twice per frame and damp too fast.
  if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) _cameras.push_back(&camera);
}

void CameraSystem::Unregister(VirtualCamera& camera) { std::erase(_cameras, &camera); }

void CameraSystem::Register(CameraBrain& brain) {
  if (std::find(_brains.begin(), _brains.end(), &brain) == _brains.end()) _brains.push_back(&brain);
}

void CameraSystem::Unregister(CameraBrain& brain) { std::erase(_brains, &brain); }

}  // namespace engine::camera
