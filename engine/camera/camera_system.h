#pragma once
/// `CameraSystem`: the World's virtual-camera service. In FramePhase::CameraBrain (after
/// LateUpdate, before Render) it runs one camera update with the frame's unscaled delta:
/// impulses age, every enabled virtual camera moves toward its targets, then every enabled
/// CameraBrain picks its live camera, blends and writes what it shows.
/// Created on first use (`world.Get<CameraSystem>()`); cameras and brains register themselves
/// while enabled on active objects.

#include <cstdint>
#include <vector>

#include "engine/camera/impulse.h"
#include "engine/core/world.h"

namespace engine::camera {

class VirtualCamera;
class CameraBrain;

class CameraSystem final : public System {
 public:
  explicit CameraSystem(World& world) : _world(world) {}

  void OnPhase(FramePhase phase) override;
  /// One camera update of `deltaTime` unscaled seconds (what the camera phase runs).
  void Update(float deltaTime);

  /// The enabled camera with the highest priority (ties: the latest enabled or prioritized), or
  /// null when there is none. Reflects priority changes at once, between updates too.
  VirtualCamera* HighestPriority() const;
  /// Enabled cameras, in registration order.
  const std::vector<VirtualCamera*>& cameras() const { return _cameras; }
  ImpulseField& impulses() { return _impulses; }
  const ImpulseField& impulses() const { return _impulses; }
  World& world() const { return _world; }

 private:
  friend class VirtualCamera;
  friend class CameraBrain;
  std::uint64_t NextActivation() { return ++_activations; }
  void Register(VirtualCamera& camera);
  void Unregister(VirtualCamera& camera);
  void Register(CameraBrain& brain);
  void Unregister(CameraBrain& brain);

  World& _world;
  std::vector<VirtualCamera*> _cameras;
  std::vector<CameraBrain*> _brains;
  ImpulseField _impulses;
  std::uint64_t _activations = 0;
};

}  // namespace engine::camera
