/*
 * Looks up a spell by index, testing the sign before the cast to unsigned and throwing before any
 * access.
 */
#include "game/player/spell_dictionary.h"

#include "engine/core/error.h"

namespace Korvath {

const SpellData& SpellDictionary::At(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= spellData.size()) throw engine::ArgumentOutOfRange("currentSpell");
  return spellData[static_cast<std::size_t>(index)];
}

}  // namespace Korvath
