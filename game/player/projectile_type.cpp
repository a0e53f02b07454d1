/*
 * Turns a ProjectileType into its name through a switch.
 */
#include "game/player/projectile_type.h"

namespace Korvath {

std::string_view ToString(ProjectileType value) {
  switch (value) {
    case ProjectileType::None:
      return "None";
    case ProjectileType::Fire:
      return "Fire";
    case ProjectileType::Electric:
      return "Electric";
    case ProjectileType::Ice:
      return "Ice";
    case ProjectileType::Ice2:
      return "Ice2";
  }
  // Combined values land here too: Fire and Ice together make 5, which has no case.
  return "?";
}

}  // namespace Korvath
