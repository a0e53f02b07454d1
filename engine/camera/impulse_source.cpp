/*
 * Emits shakes into the World's impulse field. The shorter overloads fill in this object's
 * position or the default velocity, and all end in the two-vector overload, which passes the
 * definition on.
 */
#include "engine/camera/impulse_source.h"

#include <cmath>

#include "engine/camera/camera_system.h"
#include "engine/core/error.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine::camera {

void ImpulseSource::Shake() { Shake(transform().position(), definition.defaultVelocity); }

void ImpulseSource::Shake(float force) {
  // Checked here so the error names `force`; otherwise Emit would report a bad velocity the caller
  // never passed.
  if (!std::isfinite(force)) throw ArgumentOutOfRange("force", "a shake needs a finite force");
  Shake(transform().position(), definition.defaultVelocity * force);
}

void ImpulseSource::Shake(const glm::vec3& velocity) { Shake(transform().position(), velocity); }

void ImpulseSource::Shake(const glm::vec3& position, const glm::vec3& velocity) {
  world().Get<CameraSystem>().impulses().Emit(definition, position, velocity);
}

}  // namespace engine::camera
