#pragma once
/// `StatusAlteration`: the timed effects spells put on a field character: a speed boost, a
/// freeze of its computer control and a dash. Each starts at once and ends by itself after its
/// own delay (scaled seconds, a routine of this component, lost if the component goes first);
/// nothing ends one early, and effects do not merge: the earliest end wins.

#include "engine/core/ref.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {

class AutomaticController;
class BaseCharacter;

class StatusAlteration : public KXBehaviour {
 public:
  /// Scene references.
  engine::Ref<AutomaticController> automaticController;
  engine::Ref<BaseCharacter> baseCharacter;
  /// A dash is in progress: the holder keeps the ball against opponents, and every opponent it
  /// touches falls.
  bool isDashing = false;

  /// The character's speed × `speedMultiplier` at once; after `delay`, back to speedNormal.
  void BoostSpeed(float speedMultiplier, float delay);
  /// The computer control is disabled at once and enabled after `delay` (even on the character
  /// the human controls).
  void FreezeMovement(float delay);
  /// isDashing = true at once, false after `delay`.
  void IsDashing(float delay);
};

}  // namespace Korvath
