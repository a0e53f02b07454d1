#pragma once
/// `SetPlayerColors`: dresses a model in a kit. Each of the three lists names (renderer, slot)
/// entries; a kit's primary, secondary and tertiary materials go into the slots of the first,
/// second and third list, in that order, on each renderer's own material list (other models
/// sharing the mesh are untouched; unlisted slots keep their materials).

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/core/enums.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {

class SetPlayerColors : public KXBehaviour {
 public:
  /// One slot of one renderer: `mesh` when set, else `skinMesh`; `ID` indexes its materials.
  struct ColorData {
    engine::Ref<engine::render::MeshRenderer> mesh;
    engine::Ref<engine::render::SkinnedMeshRenderer> skinMesh;
    std::int32_t ID = 0;
  };

  std::vector<ColorData> firstColorData;
  std::vector<ColorData> secondColorData;
  std::vector<ColorData> thirdColorData;

  /// Applies the kit of `teamColor` from the resources manager's colour table (MissingObject
  /// without a resources manager). A colour without an entry wears the neutral kit and logs a
  /// warning.
  void SetColor(TeamColor teamColor);
  /// Applies three materials. An entry with neither renderer set, or whose ID is not a slot of
  /// its renderer, is skipped with a warning.
  void SetColor(const engine::render::MaterialPtr& primaryColor, const engine::render::MaterialPtr& secondaryColor,
                const engine::render::MaterialPtr& thirdColor);

 private:
  void Apply(const std::vector<ColorData>& entries, const engine::render::MaterialPtr& material);
};

}  // namespace Korvath
