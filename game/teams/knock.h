#pragma once
/// How a field character was knocked down (`BaseCharacter::Knocked`): the stun that took effect
/// and what caused it.

#include <cstddef>
#include <string_view>

namespace Korvath {

enum class KnockKind { Stumble = 0, Fall = 1 };

/// Tackle: a tackling character's contact (the tackler's body, or the ball it wins). Contact:
/// any other character's contact with a ball holder. Spell: a projectile, a dash, an area spell.
enum class KnockCause { Tackle = 0, Contact = 1, Spell = 2 };
inline constexpr std::size_t kKnockCauseCount = 3;

constexpr std::string_view ToString(KnockKind kind) { return kind == KnockKind::Stumble ? "Stumble" : "Fall"; }
constexpr std::string_view ToString(KnockCause cause) {
  switch (cause) {
    case KnockCause::Tackle:
      return "Tackle";
    case KnockCause::Contact:
      return "Contact";
    case KnockCause::Spell:
      return "Spell";
  }
  return "?";
}

}  // namespace Korvath
