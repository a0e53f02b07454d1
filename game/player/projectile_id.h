#pragma once
/// `ProjectileID`: the side marker of a spell projectile (on projectile templates, whose object
/// is tagged "Projectile"). A character's contact zone that meets it makes the character fall
/// when the projectile was launched by the other side. Knock-down effects that do not fly (fire
/// walls, strikes) carry one too, with their side set at spawn and their end left to their spell.

#include "game/core/enums.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {

class ProjectileID : public KXBehaviour {
 public:
  /// How long the projectile shrinks over before it is destroyed (seconds).
  static constexpr float kShrinkSeconds = 0.5f;

  /// The side that launched the projectile; set at launch.
  TeamSide teamSide = TeamSide::Default;
  /// Template data: how long the projectile lives (scaled seconds) before it shrinks away.
  float delayBeforeDestroy = 3.0f;

  /// Stores the launching side; after delayBeforeDestroy the projectile shrinks to scale 0 over
  /// kShrinkSeconds and then ends: back to its pool when it is a pooled spell effect, destroyed
  /// otherwise.
  void SetTeamSide(TeamSide assignedTeam);
};

}  // namespace Korvath
