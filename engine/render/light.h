#pragma once
/// `Light`: a light source for the desktop renderer, placed and aimed by its object's transform
/// (directional and spot lights shine along the object's forward axis). Data only.

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine::render {

enum class LightType : std::uint8_t { Directional, Point, Spot };

class Light final : public Component {
 public:
  LightType type = LightType::Directional;
  /// Linear RGB, each channel in [0, 1].
  glm::vec3 color{1.0f};
  /// Multiplies the colour; 0 switches the light off.
  float intensity = 1.0f;
  /// Reach of point and spot lights, in metres.
  float range = 10.0f;
  /// Full cone angle of spot lights, in degrees.
  float spotAngle = 30.0f;
  bool castShadows = false;
};

}  // namespace engine::render
