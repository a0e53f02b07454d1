#include "game/core/a_match_manager.h"

namespace Korvath {

void AMatchManager::SetMatchState(MatchState value) {
  if (value == _matchState) return;
  // Stored before raising, so listeners that read matchState() see the new value.
  _matchState = value;
  MatchStateChanged.Raise(value);
}

}  // namespace Korvath
