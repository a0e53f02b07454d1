#pragma once
/// `AAbilityController`: what a field character calls to cast the spells of a hand-sign
/// combination. The ability controller of the power system implements it; a character
/// template without one cannot cast.

#include <string>

#include <glm/vec3.hpp>

#include "engine/events/event.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {

class BaseCharacter;

class AAbilityController : public KXBehaviour {
 public:
  /// Raised once per spell cast, with the spell's name.
  engine::Event<const std::string&> SpellCast{"SpellCast"};

  /// Casts every spell whose combination equals `combination` (three hand-sign numbers in entry
  /// order as x, y, z). `baseCharacter` is the character whose cast this is.
  virtual void Cast(const glm::vec3& combination, BaseCharacter* baseCharacter) = 0;
};

}  // namespace Korvath
