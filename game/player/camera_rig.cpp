/*
 * Turns a loaded camera table into scene objects: one rendering camera with its brain, one impulse
 * source and one virtual camera per entry. Target names are resolved before the world is touched,
 * then the objects are created under a common root, and last the Cam component receives the brain,
 * the source and the name table. The returned rig holds plain pointers to what the world created.
 */
#include "game/player/camera_rig.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/impulse_listener.h"
#include "engine/camera/impulse_source.h"
#include "engine/camera/virtual_camera.h"
#include "engine/camera/virtual_camera_data.h"
#include "engine/core/error.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/player/cam.h"
#include "game/player/kvo_camera.h"

namespace Korvath {

namespace {

engine::GameObject* Target(const CameraRig::Targets& targets, const CameraEntry& entry, const std::string& name) {
  // An empty name means the camera has no such target, which is valid; a name that is absent from
  // the map or mapped to null is an error.
  if (name.empty()) return nullptr;
  const auto found = targets.find(name);
  if (found == targets.end() || !found->second) {
    throw engine::MissingObject("camera target \"" + name + "\" of \"" + entry.name + "\"");
  }
  return found->second;
}

}  // namespace

CameraRig CameraRig::Build(engine::World& world, engine::GameObject* parent, const CameraTable& table,
                           const Targets& targets) {
  // Resolve every target first, so a missing one builds nothing.
  std::vector<std::pair<engine::GameObject*, engine::GameObject*>> resolved;
  for (const CameraEntry& entry : table.cameras) {
    // Holds follow first and look-at second, one pair per table entry in table order.
    resolved.emplace_back(Target(targets, entry, entry.follow), Target(targets, entry, entry.lookAt));
  }

  CameraRig rig;
  engine::World::BuildScope scope(world);
  engine::GameObject& root = world.CreateObject("Cameras", parent);
  rig.root = &root;

  engine::GameObject& main = world.CreateObject("MainCamera", &root);
  main.AddComponent<engine::render::Camera>();
  rig.brain = &main.AddComponent<engine::camera::CameraBrain>();
  rig.brain->blends = table.blends;
  main.AddComponent<engine::camera::ImpulseListener>();
  main.AddComponent<KvoCamera>();

  engine::GameObject& shaker = world.CreateObject("ImpulseSource", &root);
  rig.impulseSource = &shaker.AddComponent<engine::camera::ImpulseSource>();
  rig.impulseSource->definition = table.impulse;

  Cam::CameraDictionary dictionary;
  for (std::size_t i = 0; i < table.cameras.size(); ++i) {
    const CameraEntry& entry = table.cameras[i];
    engine::GameObject& object = world.CreateObject(entry.name, &root);
    object.transform().SetPosition(entry.position);
    // Needs the position set just before, because the direction to the point depends on where the
    // camera stands.
    if (entry.lookAtPosition) object.transform().LookAt(*entry.lookAtPosition);
    auto& camera = object.AddComponent<engine::camera::VirtualCamera>();
    engine::camera::ReadVirtualCamera(entry.framing, camera);
    // Index i fits because both loops walk table.cameras in the same order; skipping an entry in
    // only one of them would give cameras each other's targets.
    camera.follow = resolved[i].first;
    camera.lookAt = resolved[i].second;
    rig.cameras[entry.name] = &camera;
    // The same camera goes into two maps: the rig's for the caller, and this one, which is moved
    // into Cam below.
    dictionary[entry.name] = &camera;
  }

  rig.cam = &root.AddComponent<Cam>();
  rig.cam->cameraBrain = rig.brain;
  rig.cam->SetImpulseSource(rig.impulseSource);
  rig.cam->SetCameraDictionary(std::move(dictionary));
  return rig;
}

}  // namespace Korvath
