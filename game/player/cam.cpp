/*
 * Switches between named virtual cameras by exchanging priorities, and forwards shake requests to
 * one impulse source. Callers use names; Lookup turns each into a camera, and the brain's active
 * camera decides what the swap involves.
 */
#include "game/player/cam.h"

#include <string>

#include "engine/core/error.h"
#include "engine/core/world.h"

namespace Korvath {

void Cam::Awake() {
  KXBehaviour::Awake();
  SetCam(this);
}

engine::camera::VirtualCamera* Cam::Lookup(std::string_view id) const {
  const auto entry = _cameraDictionary.find(id);
  if (entry == _cameraDictionary.end()) throw engine::MissingKey(std::string(id), "camera dictionary");
  // An unknown name throws, but a known name whose reference is empty yields null, which the
  // callers treat as nothing to do.
  return entry->second.Get();
}

void Cam::ChangeCam(std::string_view id) { SwitchCamByPriority(Lookup(id)); }

void Cam::ChangeCam(std::string_view id, engine::GameObject* target) {
  // Goes first, so an unknown id or a missing brain throws before either target is changed.
  ChangeCam(id);
  ChangeFollowCam(id, target);
  ChangeLookCam(id, target);
}

void Cam::ChangeFollowCam(std::string_view id, engine::GameObject* newTarget) {
  if (engine::camera::VirtualCamera* camera = Lookup(id)) camera->follow = newTarget;
}

void Cam::ChangeLookCam(std::string_view id, engine::GameObject* newTarget) {
  if (engine::camera::VirtualCamera* camera = Lookup(id)) camera->lookAt = newTarget;
}

void Cam::SwitchCamByPriority(engine::camera::VirtualCamera* vcam) {
  if (!vcam) return;
  engine::camera::CameraBrain* brain = cameraBrain.Get();
  if (!brain) throw engine::MissingObject("cameraBrain of " + name());
  engine::camera::VirtualCamera* active = brain->activeVirtualCamera();
  if (vcam == active) return;
  if (!active) {
    world().log().Warn("Cam: no live camera to hand over to \"" + vcam->name() + "\"; nothing switched");
    return;
  }
  // The live priority is saved before it is overwritten. With the live camera at 20 and the
  // requested one at 12, they end at 12 and 20, so distinct priorities stay distinct however often
  // cameras change.
  const int activePriority = active->priority;
  active->priority = vcam->priority;
  vcam->priority = activePriority;
}

namespace {

// Shared by the four Shake overloads, so each fails with the same error, naming the owning object,
// when no source is set.
engine::camera::ImpulseSource& Source(const engine::Ref<engine::camera::ImpulseSource>& source, const Cam& cam) {
  if (engine::camera::ImpulseSource* found = source.Get()) return *found;
  throw engine::MissingObject("_impulseSource of " + cam.name());
}

}  // namespace

void Cam::Shake() { Source(_impulseSource, *this).Shake(); }
void Cam::Shake(float force) { Source(_impulseSource, *this).Shake(force); }
void Cam::Shake(const glm::vec3& velocity) { Source(_impulseSource, *this).Shake(velocity); }
void Cam::Shake(const glm::vec3& position, const glm::vec3& velocity) {
  Source(_impulseSource, *this).Shake(position, velocity);
}

}  // namespace Korvath
