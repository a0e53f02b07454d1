#pragma once
/// `ProjectileType`: the kind of spell a cast gesture will release (SpellAnim's
/// `projectileType`), stored with these numbers.

#include <string_view>

namespace Korvath {

enum class ProjectileType { None = 0, Fire = 1, Electric = 2, Ice = 4, Ice2 = 8 };

/// "None", "Fire", "Electric", "Ice", "Ice2" ("?" outside the enumeration).
std::string_view ToString(ProjectileType value);

}  // namespace Korvath
