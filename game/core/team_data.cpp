/*
 * Selects a team's character template by role; a value matching none of the three cases falls past
 * the switch and throws.
 */
#include "game/core/team_data.h"

#include "engine/core/error.h"

namespace Korvath {

const std::shared_ptr<const CharacterTemplate>& TeamMainData::CharacterPrefab(Role role) const {
  switch (role) {
    case Role::Left:
      return characterLeftPrefab;
    case Role::Center:
      return characterCenterPrefab;
    case Role::Right:
      return characterRightPrefab;
  }
  throw engine::ArgumentOutOfRange("role");
}

}  // namespace Korvath
