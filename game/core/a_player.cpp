/*
 * Runs the base wake-up step, then registers the player through SetPlayer.
 */
#include "game/core/a_player.h"

namespace Korvath {

void APlayer::Awake() {
  KXBehaviour::Awake();
  SetPlayer(this);
}

}  // namespace Korvath
