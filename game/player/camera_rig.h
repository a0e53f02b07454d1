#pragma once
/// `CameraRig`: builds a match scene's cameras from the camera table: a root "Cameras" with the
/// `Cam` switcher and the impulse source, the rendering camera ("MainCamera": render::Camera,
/// CameraBrain with the table's blends, ImpulseListener, KvoCamera) and one virtual camera
/// object per table entry, named after it.

#include <map>
#include <string>
#include <string_view>

#include "game/player/camera_table.h"

namespace engine {
class GameObject;
class World;
namespace camera {
class CameraBrain;
class ImpulseSource;
class VirtualCamera;
}  // namespace camera
}  // namespace engine

namespace Korvath {

class Cam;

struct CameraRig {
  /// Scene objects the table's follow and look-at names stand for.
  using Targets = std::map<std::string, engine::GameObject*, std::less<>>;

  engine::GameObject* root = nullptr;
  Cam* cam = nullptr;
  engine::camera::CameraBrain* brain = nullptr;
  engine::camera::ImpulseSource* impulseSource = nullptr;
  std::map<std::string, engine::camera::VirtualCamera*, std::less<>> cameras;

  /// Builds the rig under `parent` (null: top level). A follow or look-at name missing from
  /// `targets` throws MissingObject naming the camera and the target; nothing is built then.
  static CameraRig Build(engine::World& world, engine::GameObject* parent, const CameraTable& table,
                         const Targets& targets);
};

}  // namespace Korvath
