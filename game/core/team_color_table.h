#pragma once
/// `TeamColorTable`: the kit materials of each `TeamColor` (the resources manager's
/// `TeamColorDictionary`), plus the neutral kit worn when a colour has no entry. Read from
/// <data>/team_colors.json (docs/data.md, "Team colours").

#include <map>
#include <optional>

#include "game/core/enums.h"
#include "game/core/team_data.h"

namespace engine {
class DataNode;
namespace render {
class MaterialLibrary;
}
}  // namespace engine

namespace Korvath {

struct TeamColorTable {
  std::map<TeamColor, TeamColorData> colors;
  /// Worn by a model asked to wear a colour that `colors` lacks.
  TeamColorData neutral;

  /// The entry of `color`, or nullopt when the table has none.
  std::optional<TeamColorData> Find(TeamColor color) const;

  /// Reads the table; every material must be in `materials`. Throws DataError naming file and
  /// JSON path (unknown colour name, unknown material, missing neutral kit).
  static TeamColorTable FromData(const engine::DataNode& node, const engine::render::MaterialLibrary& materials);
};

}  // namespace Korvath
