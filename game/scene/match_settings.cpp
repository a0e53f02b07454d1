/*
 * Reads the match record into a MatchSettings and checks it against the team catalog, the pitch
 * and the data folder. Each problem is reported through Fail on the node that holds the bad value.
 * The code after a check relies on it having passed, so Fail must not return.
 */
#include "game/scene/match_settings.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/resources/data_node.h"
#include "engine/resources/data_vectors.h"
#include "game/core/data_checks.h"
#include "game/core/pitch_data.h"
#include "game/core/team_catalog.h"

namespace Korvath {

namespace {

/// A line-up spot: a position beyond the walls and the goal cages, so that the display copies
/// never stand in the match.
glm::vec3 OffPitchSpot(const engine::DataNode& node, const PitchData& pitch) {
  // Being outside on one axis is enough, and the limit itself still counts as on the pitch. With
  // width 20, length 30, goal depth 2 and walls of 1, the limits are 11 and 18: (12, 0, 0) passes
  // and (11, 0, 18) fails. Height is not checked.
  const glm::vec3 spot = engine::AsVec3(node);
  const float halfWidth = pitch.width * 0.5f + pitch.wallThickness;
  const float halfLength = pitch.length * 0.5f + pitch.goal.depth + pitch.wallThickness;
  if (std::abs(spot.x) <= halfWidth && std::abs(spot.z) <= halfLength) {
    node.Fail(fmt::format("the line-up stands on the pitch; it needs |x| > {} or |z| > {}", halfWidth, halfLength));
  }
  return spot;
}

}  // namespace

MatchSettings MatchSettings::FromData(const engine::DataNode& node, const TeamCatalog& teams, const PitchData& pitch,
                                      const std::filesystem::path& dataDir) {
  // Unknown keys are rejected, so a misspelt name is reported and not silently ignored.
  node.RejectUnknown({"matchDuration", "nbGoalsToWin", "playerTeam", "lineUp", "referee"});
  MatchSettings settings;
  settings.matchDuration = data::Positive(node, "matchDuration");
  settings.nbGoalsToWin = node.Get<int>("nbGoalsToWin", 1, 1000);

  const engine::DataNode team = node.Child("playerTeam");
  const std::string teamName = team.As<std::string>();
  settings.playerTeam = teams.FindTeam(teamName);
  if (!settings.playerTeam) team.Fail("no team record named \"" + teamName + "\"");
  // Reads through the team pointer, so it has to follow the null check above.
  if (settings.playerTeam->teamFormation->half != TeamSide::Player) {
    team.Fail(fmt::format("the human team plays on the Player half, but \"{}\" uses the formation \"{}\"", teamName,
                          settings.playerTeam->teamFormation->name));
  }

  const engine::DataNode lineUp = node.Child("lineUp");
  lineUp.RejectUnknown({"center", "left", "right"});
  settings.lineUpCenter = OffPitchSpot(lineUp.Child("center"), pitch);
  settings.lineUpLeft = OffPitchSpot(lineUp.Child("left"), pitch);
  settings.lineUpRight = OffPitchSpot(lineUp.Child("right"), pitch);

  const engine::DataNode referee = node.Child("referee");
  referee.RejectUnknown({"position", "yaw", "animatorController"});
  settings.refereePosition = engine::AsVec3(referee.Child("position"));
  // The only optional value here; a referee without a yaw gets 0 degrees.
  settings.refereeYaw = referee.Optional<float>("yaw", 0.0f);
  const engine::DataNode controller = referee.Child("animatorController");
  settings.refereeController = controller.As<std::string>();
  // The path is relative to the data folder. Checking it now ties a missing file to its entry in
  // the record, before the scene tries to load the controller.
  if (!std::filesystem::is_regular_file(dataDir / settings.refereeController)) {
    controller.Fail("no animator controller file \"" + settings.refereeController + "\" in the data folder");
  }
  return settings;
}

}  // namespace Korvath
