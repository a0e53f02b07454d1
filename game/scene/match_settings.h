#pragma once
/// `MatchSettings`: the match scene's own designer data (data/match.json, docs/data.md "Match
/// scene"): the match manager's tuning, the human team's record, the start scene's stage and the
/// referee.

#include <filesystem>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

namespace engine {
class DataNode;
}

namespace Korvath {

class TeamCatalog;
struct PitchData;
struct TeamMainData;

struct MatchSettings {
  /// The match manager's `matchDuration` (scaled seconds, > 0) and `nbGoalsToWin` (>= 1).
  float matchDuration = 180.0f;
  int nbGoalsToWin = 5;
  /// The player controller's `playerTeamData`: a team of the catalog on the Player half.
  std::shared_ptr<const TeamMainData> playerTeam;
  /// The start scene: where each display copy stands (off the pitch: outside the walls and the
  /// goal cages; seen by "StartCam", whose look-at target "Stage" stands at `center`).
  glm::vec3 lineUpCenter{0.0f};
  glm::vec3 lineUpLeft{0.0f};
  glm::vec3 lineUpRight{0.0f};
  /// The referee: where it stands, facing (degrees about +y), and its animator controller file
  /// (relative to the data folder; it needs the trigger "Gesture").
  glm::vec3 refereePosition{0.0f};
  float refereeYaw = 0.0f;
  std::string refereeController;

  /// Reads a match document; the team is looked up in `teams`, the line-up must stand off
  /// `pitch` and the controller file must exist under `dataDir`. Throws DataError naming the
  /// file and JSON path.
  static MatchSettings FromData(const engine::DataNode& node, const TeamCatalog& teams, const PitchData& pitch,
                                const std::filesystem::path& dataDir);
};

}  // namespace Korvath
