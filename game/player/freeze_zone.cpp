/*
 * Freezes characters of other sides as they enter the trigger.
 */
#include "game/player/freeze_zone.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/teams/base_character.h"
#include "game/teams/status_alteration.h"

namespace Korvath {

void FreezeZone::OnTriggerEnter(engine::physics::Collider& other) {
  // Searches upwards because the collider that enters may sit on a child of the character's
  // object.
  BaseCharacter* character = other.gameObject().GetComponentInParent<BaseCharacter>();
  if (!character || character->teamSide() == teamSide) return;
  if (StatusAlteration* status = character->statusAlteration()) status->FreezeMovement(freezeSeconds);
}

}  // namespace Korvath
