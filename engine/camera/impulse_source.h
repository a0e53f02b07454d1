#pragma once
/// `ImpulseSource`: emits camera shakes into its World's impulse field (see impulse.h). Every
/// ImpulseListener near enough picks them up. A shake is emitted whether or not the source is
/// enabled; its shape comes from `definition` (designer data).

#include <glm/vec3.hpp>

#include "engine/camera/impulse.h"
#include "engine/core/component.h"

namespace engine::camera {

class ImpulseSource final : public Component {
 public:
  ImpulseDefinition definition;

  /// One impulse with the default velocity, at this object's position.
  void Shake();
  /// The default velocity scaled by `force`, at this object's position.
  void Shake(float force);
  /// The given velocity, at this object's position.
  void Shake(const glm::vec3& velocity);
  /// The given velocity, at world `position`.
  void Shake(const glm::vec3& position, const glm::vec3& velocity);
};

}  // namespace engine::camera
