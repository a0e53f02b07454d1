#pragma once
/// `DesignerData`: the records every match scene reads, loaded from one data folder in order:
/// the materials (resources/Materials/*.json into the World's MaterialLibrary), the team
/// catalog, the kit colour table (team_colors.json), the pitch (pitch.json) and the ball
/// (ball.json). Arena maps, effects and cameras are read by their own owners.

#include <filesystem>
#include <memory>

#include "game/core/ball_data.h"
#include "game/core/pitch_data.h"
#include "game/core/team_catalog.h"
#include "game/core/team_color_table.h"

namespace engine {
class DataCache;
namespace render {
class MaterialLibrary;
}
}  // namespace engine

namespace Korvath {

struct DesignerData {
  std::filesystem::path dataDir;
  std::shared_ptr<const TeamCatalog> teams;
  TeamColorTable teamColors;
  PitchData pitch;
  BallData ball;

  /// Throws the first DataError met (file and JSON path named). `materials` must not hold
  /// any of the folder's material names yet.
  static DesignerData Load(const std::filesystem::path& dataDir, engine::render::MaterialLibrary& materials);
  /// The same from the process's parsed data folder (`engine::DataCache`), for runs that share
  /// one parse between Worlds: the records are immutable and may be shared too.
  static DesignerData Load(const engine::DataCache& data, engine::render::MaterialLibrary& materials);
};

}  // namespace Korvath
