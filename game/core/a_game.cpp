/*
 * Runs the base wake-up step, then registers the game through SetGame.
 */
#include "game/core/a_game.h"

namespace Korvath {

void AGame::Awake() {
  KXBehaviour::Awake();
  SetGame(this);
}

}  // namespace Korvath
