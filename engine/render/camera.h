#pragma once
/// `Camera`: the view the desktop renderer draws, from its object's world pose looking along the
/// object's forward axis. Data only; a CameraBrain on the same object writes the pose and the
/// field of view of the live virtual camera here every frame.

#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace engine::render {

class Camera final : public Component {
 public:
  /// Vertical field of view in degrees, in (0, 180).
  float fieldOfView = 60.0f;
  /// Distances of the near and far clip planes in metres, 0 < near < far.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  /// Colour the view is cleared to before drawing (linear RGBA, channels in [0, 1]).
  glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
  /// Cameras draw in increasing depth order; a higher depth draws over a lower one.
  int depth = 0;
};

}  // namespace engine::render
