/*
 * Builds one side's team object under `parent`: a TeamManager fed with that side's goal,
 * engagement and charge limit from the pitch scene and data, then two folders of marker objects,
 * one marker per role, whose addresses the manager keeps. Pair runs once both sides exist, since
 * it links two finished managers.
 */
#include "game/scene/team_builder.h"

#include <string>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/core/enums.h"
#include "game/core/pitch_data.h"
#include "game/scene/pitch_builder.h"
#include "game/teams/team_manager.h"

namespace Korvath {

TeamManager& TeamBuilder::Build(engine::World& world, engine::GameObject* parent, TeamSide side,
                                const PitchScene& pitch, const PitchData& data) {
  // Rejects any other side before an object is made, because the name choice below would turn
  // every non-Player value into "TeamEnemy".
  if (side != TeamSide::Player && side != TeamSide::Enemy) throw engine::ArgumentOutOfRange("teamSide");
  engine::World::BuildScope scope(world);
  engine::GameObject& object = world.CreateObject(side == TeamSide::Player ? "TeamPlayer" : "TeamEnemy", parent);
  auto& team = object.AddComponentWith<TeamManager>([&](TeamManager& t) {
    t.SetTeamSide(side);
    t.SetGoal(&pitch.goal(side));
    t.SetEngagement(&pitch.engagement(side));
    t.SetPowerChargeMax(data.Side(side).powerChargeMax);
  });
  engine::GameObject& attack = world.CreateObject("Attack", &object);
  engine::GameObject& defense = world.CreateObject("Defense", &object);
  for (Role role : {Role::Left, Role::Center, Role::Right}) {
    const std::string roleName(ToString(role));
    team.AttackPositions[role] = &world.CreateObject(roleName, &attack);
    team.DefensePositions[role] = &world.CreateObject(roleName, &defense);
  }
  return team;
}

void TeamBuilder::Pair(TeamManager& player, TeamManager& enemy) {
  player.adversaryTeam = enemy;
  enemy.adversaryTeam = player;
}

}  // namespace Korvath
