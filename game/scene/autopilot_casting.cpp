/*
 * Picks the next hand-sign combination in one pass over the ability tables, carrying the best
 * entry so far and the number of entries tied with it. The caller supplies the worth of each spell
 * and the generator, while the cast counts that rank the spells change only through Cast and
 * Reset, so a pick that is never reported through Cast does not lower its spell's priority.
 */
#include "game/scene/autopilot_casting.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "game/player/ability_controller.h"
#include "game/player/spell_dictionary.h"

namespace Korvath {

std::optional<std::size_t> CastPicker::SpellIndex(std::string_view spell) {
  for (std::size_t i = 0; i < kSpellNames.size(); ++i) {
    if (kSpellNames[i] == spell) return i;
  }
  return std::nullopt;
}

std::optional<CastPick> CastPicker::Pick(const AbilityController& abilities, const SpellDictionary& table,
                                         const Worth& worth, engine::Random& random) const {
  std::optional<CastPick> best;
  int fewest = 0;
  std::uint8_t bestWorth = 0;
  int tied = 0;
  const std::size_t known = std::min(abilities.combinationLists.size(), abilities.availableSpells.size());
  for (std::size_t i = 0; i < known; ++i) {
    const int entry = abilities.availableSpells[i];
    if (entry < 0 || static_cast<std::size_t>(entry) >= table.spellData.size()) continue;
    const std::optional<std::size_t> spell = SpellIndex(table.spellData[static_cast<std::size_t>(entry)].name);
    if (!spell || worth[*spell] == 0) continue;
    const int count = _casts[*spell];
    if (best && (count > fewest || (count == fewest && worth[*spell] < bestWorth))) continue;
    // A strictly better entry restarts the tie count. With casts 2, 0, 0 and worths 3, 1, 2, the
    // second entry wins on fewer casts despite its lower worth, then the third on worth.
    if (!best || count < fewest || worth[*spell] > bestWorth) {
      tied = 0;
      fewest = count;
      bestWorth = worth[*spell];
    }
    // Reservoir choice among the entries tied for the fewest casts and the best worth.
    ++tied;
    // The first entry of a group is taken without a draw, so the generator advances only on ties.
    if (tied > 1 && random.Range(0, tied) != 0) continue;
    const glm::vec3& c = abilities.combinationLists[i];
    best = CastPick{
        {static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)), static_cast<int>(std::lround(c.z))},
        *spell};
  }
  return best;
}

}  // namespace Korvath
