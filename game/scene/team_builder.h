#pragma once
/// `TeamBuilder`: one side's team manager with its spot markers, on the pitch PitchBuilder made.
///
///   <parent>/TeamPlayer (or TeamEnemy)   TeamManager: side, own goal, kick-off pose, full charge
///     Attack/{Left,Center,Right}        the computer control's attack spot markers
///     Defense/{Left,Center,Right}       its defence spot markers
///
/// The characters are spawned later, from the team record (TeamManager::SpawnTeam), as
/// children of the team's object.

#include "game/core/enums.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Korvath {

struct PitchData;
struct PitchScene;
class TeamManager;

class TeamBuilder {
 public:
  TeamBuilder() = delete;

  /// ArgumentOutOfRange("teamSide") for Default. The two managers of a match still need each
  /// other as `adversaryTeam` (Pair).
  static TeamManager& Build(engine::World& world, engine::GameObject* parent, TeamSide side, const PitchScene& pitch,
                            const PitchData& data);
  /// Makes each the other's adversary.
  static void Pair(TeamManager& player, TeamManager& enemy);
};

}  // namespace Korvath
