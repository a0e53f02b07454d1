/*
 * Builds the records shared by match scenes from one data folder. The path overload parses the
 * folder and passes the result on to the other overload, which does the reading.
 */
#include "game/core/designer_data.h"

#include "engine/resources/data_cache.h"
#include "engine/resources/data_node.h"
#include "game/core/data_checks.h"
#include "game/core/material_folder.h"

namespace Korvath {

DesignerData DesignerData::Load(const std::filesystem::path& dataDir, engine::render::MaterialLibrary& materials) {
  return Load(*engine::DataCache::LoadFolder(dataDir), materials);
}

DesignerData DesignerData::Load(const engine::DataCache& data, engine::render::MaterialLibrary& materials) {
  // Must come first: the readers below look materials up by name, so pitch.json would be refused
  // for an unknown ground material.
  MaterialFolder::Load(data, "resources/Materials", materials);
  DesignerData loaded;
  loaded.dataDir = data.root();
  loaded.teams = TeamCatalog::Load(data, materials);
  loaded.teamColors = TeamColorTable::FromData(data::Document(data, "team_colors.json"), materials);
  loaded.pitch = PitchData::FromData(data::Document(data, "pitch.json"), materials, &data);
  loaded.ball = BallData::FromData(data::Document(data, "ball.json"), materials);
  return loaded;
}

}  // namespace Korvath
