#pragma once
/// `TeamKits`: where the colour setter finds a colour's kit. The resources manager (registry
/// entry RESOURCESMANAGER) implements it with its `TeamColorDictionary`.

#include "game/core/enums.h"
#include "game/core/team_data.h"

namespace Korvath {

class TeamKits {
 public:
  virtual ~TeamKits() = default;
  /// The kit of `color`; a colour without an entry gives the neutral kit (and a warning).
  virtual const TeamColorData& KitFor(TeamColor color) = 0;
};

}  // namespace Korvath
