#pragma once
/// `ModelData`: the visible model of a character, a goalkeeper or an effect, as designer data:
/// its renderers (one child object each) and the three colour groups that a kit dresses
/// (see SetPlayerColors). Read from a "model" object (docs/data.md, "Models").

#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/material.h"

namespace engine {
class DataNode;
namespace render {
class MaterialLibrary;
}
}  // namespace engine

namespace Korvath {

/// One renderer of a model: a child object `name` of the model root with a MeshRenderer (or a
/// SkinnedMeshRenderer when `skinned`), drawing `mesh` with one library material per slot.
struct RendererData {
  std::string name;
  std::string mesh;
  bool skinned = false;
  /// Library materials, one per slot, shared until a kit or tint writes the renderer's own copies.
  std::vector<engine::render::MaterialPtr> materials;
  /// Pose of the renderer's object under the model root (metres, Euler degrees).
  glm::vec3 localPosition{0.0f};
  glm::vec3 localEulerAngles{0.0f};
  glm::vec3 localScale{1.0f};
};

/// One entry of a colour group: slot `ID` of the renderer `renderers[renderer]`.
struct ColorSlotData {
  std::size_t renderer = 0;
  int ID = 0;
};

struct ModelData {
  std::vector<RendererData> renderers;
  /// Slots that take a kit's primary, secondary and tertiary material, in list order.
  std::vector<ColorSlotData> firstColorData;
  std::vector<ColorSlotData> secondColorData;
  std::vector<ColorSlotData> thirdColorData;

  /// Index of the renderer named `name`, or renderers.size() when there is none.
  std::size_t FindRenderer(const std::string& name) const;

  /// Reads a "model" object. Every material must be in `materials`; a colour entry must name a
  /// renderer of this model and one of its slots. Throws DataError naming file and JSON path.
  static ModelData FromData(const engine::DataNode& node, const engine::render::MaterialLibrary& materials);
};

}  // namespace Korvath
