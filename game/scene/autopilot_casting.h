#pragma once
/// `CastPicker`: which cast the autopilot goes for. Among the combinations of the caster's
/// ability tables whose spell is worth casting now (the caller's judgement, CastAim), it takes
/// the spell cast least often since the last Reset, so every spell the side knows shows up in
/// play; among those the one the moment suits best (the highest worth), then one drawn from the
/// given generator. Picking allocates nothing.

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
  /// The index of `spell` in kSpellNames, or none.
  static std::optional<std::size_t> SpellIndex(std::string_view spell);

  /// How much each spell (by index in kSpellNames) is worth casting now: 0 not at all, more is
  /// a moment that suits it better.
  using Worth = std::array<std::uint8_t, kSpellNames.size()>;

  /// The combination to enter now, or none when no known combination is worth casting. Entries
  /// whose index is outside `table` or whose name is no spell are skipped.
  std::optional<CastPick> Pick(const AbilityController& abilities, const SpellDictionary& table, const Worth& worth,
                               engine::Random& random) const;
  /// Counts a cast of `pick`'s spell.
  void Cast(const CastPick& pick) { ++_casts[pick.spell]; }
  void Reset() { _casts.fill(0); }
  int casts(std::size_t spell) const { return _casts[spell]; }

 private:
  std::array<int, kSpellNames.size()> _casts{};
};

}  // namespace Korvath
