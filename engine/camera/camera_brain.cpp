/*
 * Each update ages the running blends, asks the camera system which virtual camera should be live,
 * switches if that changed, and writes the mixed pose to the transform and lens. UpdateBrain uses
 * the system pointer that OnEnable sets and OnDisable clears, so it may run only between the two.
 */
#include "engine/camera/camera_brain.h"

#include "engine/camera/camera_system.h"
#include "engine/camera/impulse_listener.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace engine::camera {

VirtualCamera* CameraBrain::activeVirtualCamera() const {
  const CameraSystem* system = _system ? _system : world().TryGet<CameraSystem>();
  return system ? system->HighestPriority() : nullptr;
}

std::optional<BlendInfo> CameraBrain::activeBlend() const {
  if (!_stack.blending()) return std::nullopt;
  BlendInfo info;
  info.from = _stack.topSource();
  info.to = _stack.topTarget();
  info.blend = _stack.topBlend();
  info.elapsed = _stack.topElapsed();
  info.weight = info.blend.Weight(info.elapsed);
  info.depth = _stack.depth();
  return info;
}

void CameraBrain::OnEnable() {
  // A brain that was off has shown nothing meanwhile: its first live camera is shown at once.
  _hasLive = false;
  _live.Reset();
  _stack = BlendStack();
  _system = &world().Get<CameraSystem>();
  _system->Register(*this);
}

void CameraBrain::OnDisable() {
  if (_system) _system->Unregister(*this);
  _system = nullptr;
}

void CameraBrain::UpdateBrain(float deltaTime) {
  // Ageing comes before switching, so a blend started in this update is first shown at elapsed
  // zero.
  _stack.Advance(deltaTime);
  VirtualCamera* wanted = _system->HighestPriority();
  if (!wanted) {
    // Nothing to show: keep the last image; the next camera to appear is shown at once.
    _hasLive = false;
    _live.Reset();
    return;
  }
  // A destroyed live camera reads as null here while `_hasLive` stays true, so its replacement is
  // still blended in from the last known state.
  if (!_hasLive || wanted != _live.Get()) SwitchTo(*wanted);
  _unshaken = _stack.Evaluate();
  _output = _unshaken;
  const auto* listener = gameObject().GetComponent<ImpulseListener>();
  if (listener && listener->isActiveAndEnabled()) listener->Apply(_system->impulses(), _output);
  _hasOutput = true;
  WriteOutput();
}

void CameraBrain::SwitchTo(VirtualCamera& wanted) {
  if (_hasLive) {
    _stack.BlendTo(wanted, blends.Find(_liveName, wanted.name()), _live.Get());
  } else {
    _stack.CutTo(wanted);
  }
  _live = Ref<VirtualCamera>(wanted);
  // The next switch looks up its blend by this name, when the camera itself may be gone.
  _liveName = wanted.name();
  _hasLive = true;
}

void CameraBrain::WriteOutput() {
  transform().SetPositionAndRotation(_output.position, _output.rotation);
  if (auto* lens = gameObject().GetComponent<render::Camera>()) lens->fieldOfView = _output.fieldOfView;
}

}  // namespace engine::camera
