#pragma once
/// The character a team fields in a role, for test fixtures.

#include <string>

#include "engine/core/error.h"
#include "game/core/enums.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"

namespace Korvath {

/// `team`'s character in `role`; MissingObject when it has none there (not spawned, or destroyed).
inline BaseCharacter& RoleCharacter(const TeamManager& team, Role role) {
  const engine::Ref<BaseCharacter>& ref = role == Role::Center ? team.characterCenter
                                          : role == Role::Left ? team.characterLeft
                                                               : team.characterRight;
  BaseCharacter* character = ref.Get();
  if (!character) {
    throw engine::MissingObject(std::string(ToString(role)) + " character of " +
                                std::string(ToString(team.teamSide())));
  }
  return *character;
}

}  // namespace Korvath
