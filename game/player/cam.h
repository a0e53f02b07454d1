#pragma once
/// `Cam`: the camera switcher (registry entry CAM). It makes a named virtual camera live by
/// swapping its priority with the live camera's (so the set of priorities in the scene is only
/// ever permuted and the brain blends by its own rules), retargets a camera's follow and
/// look-at, and emits camera shakes.
///
/// Camera names in use: "StartCam", "PlayerCam", "BallCam", "GoalCam", "HalfTimeCam",
/// "PowerCastCam" (the camera table in data/cameras.json; CameraRig builds them).

#include <map>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/camera/camera_brain.h"
#include "engine/camera/impulse_source.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/ref.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {

class Cam : public KXBehaviour {
 public:
  using CameraDictionary = std::map<std::string, engine::Ref<engine::camera::VirtualCamera>, std::less<>>;

  /// The brain that renders through the live camera (scene reference).
  engine::Ref<engine::camera::CameraBrain> cameraBrain;

  /// Makes camera `id` live (see SwitchCamByPriority). MissingKey naming `id` when the table
  /// has no such camera; nothing switches then.
  void ChangeCam(std::string_view id);
  /// ChangeCam(id), then ChangeFollowCam(id, target), then ChangeLookCam(id, target).
  void ChangeCam(std::string_view id, engine::GameObject* target);
  /// Sets camera `id`'s follow (or look-at) target; null clears it. MissingKey for an unknown id.
  void ChangeFollowCam(std::string_view id, engine::GameObject* newTarget);
  void ChangeLookCam(std::string_view id, engine::GameObject* newTarget);

  /// One impulse from `_impulseSource`: its default, the default scaled by `force`, the given
  /// velocity, or the given velocity at world `position`. MissingObject without a source.
  void Shake();
  void Shake(float force);
  void Shake(const glm::vec3& velocity);
  void Shake(const glm::vec3& position, const glm::vec3& velocity);

  /// The table's save and load hooks: the scene builder hands the named cameras in and out.
  const CameraDictionary& cameraDictionary() const { return _cameraDictionary; }
  void SetCameraDictionary(CameraDictionary dictionary) { _cameraDictionary = std::move(dictionary); }
  engine::camera::ImpulseSource* impulseSource() const { return _impulseSource.Get(); }
  void SetImpulseSource(engine::camera::ImpulseSource* source) { _impulseSource = source; }

 protected:
  /// Base step, then registers itself as CAM.
  void Awake() override;

 private:
  engine::camera::VirtualCamera* Lookup(std::string_view id) const;
  /// Nothing when `vcam` is null or already the brain's active camera; otherwise `vcam` and the
  /// active camera swap priorities. With no live camera at all nothing switches (a warning).
  void SwitchCamByPriority(engine::camera::VirtualCamera* vcam);

  engine::Ref<engine::camera::ImpulseSource> _impulseSource;
  CameraDictionary _cameraDictionary;
};

}  // namespace Korvath
