#pragma once
/// `FreezeZone`: the freezing part of a spell effect (its trigger collider on the projectiles
/// layer, which pairs with characters' contact zones only). A character whose contact zone
/// enters it, of another side than `teamSide`, loses its computer control for `freezeSeconds`
/// (StatusAlteration::FreezeMovement). With `teamSide` Default it freezes every character.

#include "game/core/enums.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {

class FreezeZone : public KXBehaviour {
 public:
  /// The side it spares (Default: none).
  TeamSide teamSide = TeamSide::Default;
  /// Template data: scaled seconds each freeze lasts (> 0).
  float freezeSeconds = 2.0f;

 protected:
  void OnTriggerEnter(engine::physics::Collider& other) override;
};

}  // namespace Korvath
