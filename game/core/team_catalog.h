#pragma once
/// `TeamCatalog`: every team record of the data folder, loaded and cross-checked at once:
///
///   <data>/formations.json          formation name → TeamFormation
///   <data>/statistics.json          statistics name → TeamStatistics
///   <data>/characters/<name>.json   one CharacterTemplate each
///   <data>/teams/<name>.json        one TeamMainData each, naming the above
///
/// Formats in docs/data.md ("Team records"). Any bad value stops the load with a DataError
/// naming the file and JSON path: a formation missing a spot, a speed <= 0, an unknown colour
/// name, a missing formation, statistics or character template, a tuning value <= 0.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/team_data.h"

namespace engine {
class DataCache;
namespace render {
class MaterialLibrary;
}
}  // namespace engine

namespace Korvath {

class TeamCatalog {
 public:
  /// Loads the records under `dataDir`. The materials that the character models name must
  /// already be in `materials`. An animator controller file must exist under `dataDir`.
  static std::shared_ptr<const TeamCatalog> Load(const std::filesystem::path& dataDir,
                                                 const engine::render::MaterialLibrary& materials);
  /// The same from the process's parsed data folder (nothing is read from disk).
  static std::shared_ptr<const TeamCatalog> Load(const engine::DataCache& data,
                                                 const engine::render::MaterialLibrary& materials);

  const std::filesystem::path& dataDir() const { return _dataDir; }

  /// In name order.
  const std::vector<std::shared_ptr<const TeamMainData>>& teams() const { return _teams; }
  const std::vector<std::shared_ptr<const TeamFormation>>& formations() const { return _formations; }
  const std::vector<std::shared_ptr<const TeamStatistics>>& statistics() const { return _statistics; }
  const std::vector<std::shared_ptr<const CharacterTemplate>>& characters() const { return _characters; }

  /// The record named `name`, or null.
  std::shared_ptr<const TeamMainData> FindTeam(std::string_view name) const;
  std::shared_ptr<const CharacterTemplate> FindCharacter(std::string_view name) const;
  /// The record named `name`; MissingKey naming it when there is none.
  const std::shared_ptr<const TeamMainData>& Team(std::string_view name) const;
  const std::shared_ptr<const CharacterTemplate>& Character(std::string_view name) const;

 private:
  friend class TeamCatalogReader;
  TeamCatalog() = default;

  std::filesystem::path _dataDir;
  std::vector<std::shared_ptr<const TeamMainData>> _teams;
  std::vector<std::shared_ptr<const TeamFormation>> _formations;
  std::vector<std::shared_ptr<const TeamStatistics>> _statistics;
  std::vector<std::shared_ptr<const CharacterTemplate>> _characters;
};

}  // namespace Korvath
