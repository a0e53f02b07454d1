/*
 * Puts kit materials into chosen slots of a model's renderers. The colour form looks the kit up
 * and passes its three materials to the material form, which runs Apply once per list. A bad entry
 * costs a warning and does not stop the entries after it.
 */
#include "game/teams/set_player_colors.h"

#include <fmt/format.h>

#include "engine/core/error.h"
#include "engine/core/world.h"
#include "game/core/team_kits.h"

namespace Korvath {

void SetPlayerColors::SetColor(TeamColor teamColor) {
  // An entry that is not a TeamKits casts to null and ends in the exception below.
  auto* kits = dynamic_cast<TeamKits*>(&registry().Get(RegistryEntry::RESOURCESMANAGER));
  if (!kits) throw engine::MissingObject("the kit colour table (RESOURCESMANAGER) for " + name());
  const TeamColorData& kit = kits->KitFor(teamColor);
  SetColor(kit.primaryColor, kit.secondaryColor, kit.tertiaryColor);
}

void SetPlayerColors::SetColor(const engine::render::MaterialPtr& primaryColor,
                               const engine::render::MaterialPtr& secondaryColor,
                               const engine::render::MaterialPtr& thirdColor) {
  Apply(firstColorData, primaryColor);
  Apply(secondColorData, secondaryColor);
  Apply(thirdColorData, thirdColor);
}

void SetPlayerColors::Apply(const std::vector<ColorData>& entries, const engine::render::MaterialPtr& material) {
  for (const ColorData& entry : entries) {
    engine::render::Renderer* renderer = entry.mesh.Get();
    if (!renderer) renderer = entry.skinMesh.Get();
    if (!renderer) {
      world().log().Warn(fmt::format("SetPlayerColors on {}: a colour entry has no renderer; skipped", name()));
      continue;
    }
    // With two materials, IDs 0 and 1 pass, while -1 and 2 are skipped.
    if (entry.ID < 0 || static_cast<std::size_t>(entry.ID) >= renderer->materialCount()) {
      world().log().Warn(fmt::format("SetPlayerColors on {}: slot {} is not a slot of {} ({} slots); skipped", name(),
                                     entry.ID, renderer->name(), renderer->materialCount()));
      continue;
    }
    // The renderer's own list: copies of its materials, so other models keep theirs.
    std::vector<engine::render::MaterialPtr> materials = renderer->materials();
    // Only this slot changes; the others are handed back with what they held.
    materials[static_cast<std::size_t>(entry.ID)] = material;
    renderer->SetMaterials(std::move(materials));
  }
}

}  // namespace Korvath
