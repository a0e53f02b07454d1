#pragma once
/// `LevelStandIn`: the test stand-in of the game's root object (registry entry GAME): the
/// scene root that a free ball hangs under, the ball and the match manager, and a game state
/// that tests set directly (Playing by default).

#include "game/core/a_game.h"

namespace Korvath {

class LevelStandIn : public AGame {
 public:
  States gameState = States::Playing;
  States state() const override { return gameState; }
};

}  // namespace Korvath
