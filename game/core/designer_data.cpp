#include "game/core/designer_data.h"

#include "engine/resources/data_node.h"
#include "engine/resources/json_file.h"
#include "game/core/material_folder.h"

namespace Korvath {

DesignerData DesignerData::Load(const std::filesystem::path& dataDir, engine::render::MaterialLibrary& materials) {
  MaterialFolder::Load(dataDir / "resources" / "Materials", materials);
  DesignerData loaded;
  loaded.dataDir = dataDir;
  loaded.teams = TeamCatalog::Load(dataDir, materials);
  loaded.teamColors = TeamColorTable::FromData(engine::LoadJsonFile(dataDir / "team_colors.json").Root(), materials);
  loaded.pitch = PitchData::FromData(engine::LoadJsonFile(dataDir / "pitch.json").Root(), materials, dataDir);
  loaded.ball = BallData::FromData(engine::LoadJsonFile(dataDir / "ball.json").Root(), materials);
  return loaded;
}

}  // namespace Korvath
