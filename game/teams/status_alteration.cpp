/*
 * Starts each effect at once on the character, its controller or a flag, and queues a callback
 * that undoes it.
 */
#include "game/teams/status_alteration.h"

#include "engine/core/error.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"

namespace Korvath {

void StatusAlteration::BoostSpeed(float speedMultiplier, float delay) {
  BaseCharacter* character = baseCharacter.Get();
  if (!character) throw engine::MissingObject("character of " + name());
  character->AddBoostSpeed(true, speedMultiplier);
  // The reference is read again when the callback runs, as the character may be gone by then.
  InvokeCallback(delay, [this] {
    if (BaseCharacter* c = baseCharacter.Get()) c->AddBoostSpeed(false, 0.0f);
  });
}

void StatusAlteration::FreezeMovement(float delay) {
  AutomaticController* controller = automaticController.Get();
  if (!controller) throw engine::MissingObject("automatic controller of " + name());
  controller->SetEnabled(false);
  InvokeCallback(delay, [this] {
    if (AutomaticController* c = automaticController.Get()) c->SetEnabled(true);
  });
}

void StatusAlteration::IsDashing(float delay) {
  isDashing = true;
  // A 2 s dash begun 1 s into another 2 s dash ends with the first.
  InvokeCallback(delay, [this] { isDashing = false; });
}

}  // namespace Korvath
