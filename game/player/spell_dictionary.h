#pragma once
/// `SpellDictionary`: the spell table, on the game object (`spellDictionary` of GAME). A spell's
/// index is its position in `spellData`; the ability controllers' `availableSpells` and the spell
/// banner use those indices.

#include <vector>

#include "game/core/kx_behaviour.h"
#include "game/player/spell_book.h"

namespace Korvath {

class SpellDictionary : public KXBehaviour {
 public:
  /// Scene data: the table, fixed once the scene is built.
  std::vector<SpellData> spellData;

  /// Entry `index`; ArgumentOutOfRange("currentSpell") outside the table.
  const SpellData& At(int index) const;
};

}  // namespace Korvath
