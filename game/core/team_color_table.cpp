/*
 * Reads a table of three-material kits keyed by team colour, plus one neutral kit, resolving each
 * material name against the library while loading. Lookup reports a missing colour and leaves the
 * choice of the neutral kit to the caller.
 */
#include "game/core/team_color_table.h"

#include <string>

#include "engine/render/material_library.h"
#include "engine/resources/data_node.h"
#include "game/core/enum_names.h"

namespace Korvath {

namespace {

// Fails on the node holding the name, so the error path leads to the exact kit slot.
engine::render::MaterialPtr ReadMaterial(const engine::DataNode& kit, std::string_view key,
                                         const engine::render::MaterialLibrary& materials) {
  const engine::DataNode node = kit.Child(key);
  const std::string name = node.As<std::string>();
  engine::render::MaterialPtr material = materials.Find(name);
  if (!material) node.Fail("unknown material \"" + name + "\"");
  return material;
}

TeamColorData ReadKit(const engine::DataNode& node, const engine::render::MaterialLibrary& materials) {
  node.RejectUnknown({"primaryColor", "secondaryColor", "tertiaryColor"});
  // Values are matched to fields by position, so this order must follow TeamColorData.
  return TeamColorData{ReadMaterial(node, "primaryColor", materials), ReadMaterial(node, "secondaryColor", materials),
                       ReadMaterial(node, "tertiaryColor", materials)};
}

}  // namespace

// Returns a copy of the kit, so changing the result leaves the table untouched.
std::optional<TeamColorData> TeamColorTable::Find(TeamColor color) const {
  const auto found = colors.find(color);
  if (found == colors.end()) return std::nullopt;
  return found->second;
}

TeamColorTable TeamColorTable::FromData(const engine::DataNode& node,
                                        const engine::render::MaterialLibrary& materials) {
  node.RejectUnknown({"colors", "neutral"});
  TeamColorTable table;
  const engine::DataNode colors = node.Child("colors");
  if (!colors.IsObject())
    colors.Fail("expected an object of kits by colour name, got " + std::string(colors.KindName()));
  for (const auto& [name, kit] : colors.Members()) {
    const std::optional<TeamColor> color = FindEnumName(kTeamColorNames, name);
    if (!color) {
      kit.Fail("unknown colour \"" + name + "\" (colours: Default, Blue, Red, Green, Yellow, Purple, Orange)");
    }
    table.colors[*color] = ReadKit(kit, materials);
  }
  // Read even when every colour has a kit; colours absent from "colors" are accepted.
  table.neutral = ReadKit(node.Child("neutral"), materials);
  return table;
}

}  // namespace Korvath
