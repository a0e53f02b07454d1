#pragma once
/// `TransformInfo`: a local pose to apply in one go (see KvoHelper::ChangeTransform).

#include <glm/vec3.hpp>

namespace Korvath {

struct TransformInfo {
  glm::vec3 position{0.0f};
  /// Euler angles in degrees.
  glm::vec3 rotation{0.0f};
  glm::vec3 scale{1.0f};
};

}  // namespace Korvath
