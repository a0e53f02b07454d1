/*
 * Passes control from one character to the next and keeps a log of the requests, which is written
 * before the `humanPlays` check so that refused ones are logged too.
 */
#include "tests/game/support/player_stand_in.h"

#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"

namespace Korvath {

void PlayerStandIn::ChangeControlTo(BaseCharacter* newCharacterWithBall) {
  // Dropping the oldest entry at 256 keeps the list within its reserved capacity.
  if (controlRequests.size() == kKeptRequests) controlRequests.erase(controlRequests.begin());
  controlRequests.emplace_back(newCharacterWithBall);
  if (!humanPlays) return;
  if (castingPower) LeaveCastPowerUI();
  // Enabling comes before disabling, so asking again for the same character leaves its controller
  // disabled.
  if (BaseCharacter* previous = Character()) {
    if (AutomaticController* controller = previous->automaticController()) controller->SetEnabled(true);
  }
  _character = newCharacterWithBall;
  if (newCharacterWithBall) {
    if (AutomaticController* controller = newCharacterWithBall->automaticController()) controller->SetEnabled(false);
  }
}

void PlayerStandIn::LeaveCastPowerUI() {
  castingPower = false;
  ++leaveCastCount;
}

}  // namespace Korvath
