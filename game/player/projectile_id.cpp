/*
 * Stores a projectile's side and times its end: wait, shrink, then finish or destroy.
 */
#include "game/player/projectile_id.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "game/player/spell_effect.h"

namespace Korvath {

void ProjectileID::SetTeamSide(TeamSide assignedTeam) {
  teamSide = assignedTeam;
  InvokeCallback(delayBeforeDestroy, [this] {
    engine::tween::DoScale(transform(), 0.0f, kShrinkSeconds).OnComplete([this] {
      // A spell effect ends through its own Finish; destroying it here would take it from its
      // pool.
      if (SpellEffect* effect = gameObject().GetComponent<SpellEffect>()) {
        effect->Finish();
      } else {
        world().Destroy(gameObject());
      }
    });
  });
}

}  // namespace Korvath
