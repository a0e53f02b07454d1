#pragma once
/// `CastPicker`: which cast the autopilot goes for. A cast is worth it only with something to
/// aim at: while an opponent holds the ball every known spell is; while the autopilot's own
/// character holds it, only the spells that do not act on the ball's holder (a storm strike, an
/// ice wall or a freezing effect would land on itself); with a free ball or a teammate holding
/// it, none. Among the worthwhile combinations of the caster's ability tables it takes the spell
/// cast least often since the last Reset (ties drawn from the given generator), so every spell
/// the side knows shows up in play. Picking allocates nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/player/spell_book.h"

namespace engine {
class Random;
}

namespace Korvath {

class AbilityController;
class SpellDictionary;

/// Who holds the ball, seen from the autopilot's controlled character.
enum class BallHolder : std::uint8_t { Nobody, Teammate, Self, Opponent };

struct CastPick {
  /// The three hand signs to tap, in order.
  std::array<int, 3> signs{};
  /// Index in kSpellNames.
  std::size_t spell = 0;
};

class CastPicker {
 public:
  /// Spells whose effect lands on the ball's holder.
  static bool ActsOnHolder(std::string_view spell);
  /// The index of `spell` in kSpellNames, or none.
  static std::optional<std::size_t> SpellIndex(std::string_view spell);

  /// The combination to enter now, or none when no known combination is worth casting. Entries
  /// whose index is outside `table` or whose name is no spell are skipped.
  std::optional<CastPick> Pick(const AbilityController& abilities, const SpellDictionary& table, BallHolder holder,
                               engine::Random& random) const;
  /// Counts a cast of `pick`'s spell.
  void Cast(const CastPick& pick) { ++_casts[pick.spell]; }
  void Reset() { _casts.fill(0); }
  int casts(std::size_t spell) const { return _casts[spell]; }

 private:
  std::array<int, kSpellNames.size()> _casts{};
};

}  // namespace Korvath
