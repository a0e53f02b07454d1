#pragma once
/// `Material`: what a renderer slot draws with: a colour, a texture by name and where the texture
/// sits on the surface. Materials are shared by reference (`MaterialPtr`); see Renderer for the
/// difference between a renderer's shared materials and its own copies.

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {
class DataNode;
}

namespace engine::render {

struct Material {
  std::string name;
  /// Linear RGBA, each channel in [0, 1]; multiplies the texture.
  glm::vec4 color{1.0f};
  /// Texture name as the renderer's texture store knows it; empty means untextured.
  std::string texture;
  /// Shift of the main texture in texture units (1 = one whole texture width or height).
  glm::vec2 textureOffset{0.0f};
  /// Repeats of the main texture across the surface.
  glm::vec2 textureScale{1.0f};
};

using MaterialPtr = std::shared_ptr<Material>;

/// Reads one material record (see docs/data.md, "Materials"); `name` becomes its name.
Material ReadMaterial(std::string name, const DataNode& node);

}  // namespace engine::render
