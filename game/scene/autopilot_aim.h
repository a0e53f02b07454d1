#pragma once
/// `CastAim`: whether a spell is worth casting in the situation on the pitch, and which way the
/// caster must face for it, as a player judges it before opening casting mode. Positions are
/// predicted on straight lines from the characters' velocities up to the moment the spell acts
/// (its gesture's release, then its travel). Pure geometry: it allocates nothing.
///
///   FireBall, IceBerg       an opponent within `castRange` (the ball holder first, else the
///                           nearest): face where he will be when the projectile reaches him
///                           (a fireball volley fans to the right of that line)
///   FireDash, ElectricDash  an opponent within the dash's reach whose dash would end inside
///                           the pitch: face where he will be when the dash reaches him
///   FireWall                an opponent at a wall spot (or about to cross one) when the walls rise
///   ElectricStrike          an opponent holds the ball beyond tackling distance
///   IceFreeze, IceCube      an opponent holds the ball beyond tackling distance, within
///                           `holderReach` (close enough to take it while he is frozen) or in the
///                           caster's half
///   IceWall                 an opponent holds the ball and runs at the caster's goal, not yet
///                           on top of it
///   ElectricSpeed           the caster holds the ball, or an opponent holds it out of reach
///   FireJump, ElectricBall  nothing to aim at (they do nothing to others): a quiet moment, no
///                           opponent within `holderReach` of the caster

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/scene/autopilot_casting.h"

namespace Korvath {

/// A character as the autopilot sees it: on the ground, with its velocity on the ground.
struct Mover {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  /// Falling or stumbling: a spell knocks nobody down twice.
  bool down = false;
};

/// The situation on the pitch, seen from the autopilot's controlled character (the caster).
struct PitchView {
  static constexpr std::size_t kMaxOpponents = 8;

  Mover caster;
  /// Who holds the ball; `holder` is him (meaningful unless Nobody), `holderFacing` his facing.
  BallHolder holding = BallHolder::Nobody;
  Mover holder;
  glm::vec3 holderFacing{0.0f, 0.0f, 1.0f};
  std::array<Mover, kMaxOpponents> opponents{};
  std::size_t opponentCount = 0;
  /// The goal the caster's side defends.
  glm::vec3 ownGoal{0.0f};
  /// Half the pitch across (x) and along (z), centred on the origin.
  glm::vec2 halfPitch{18.0f, 30.0f};
  /// Where fire walls rise.
  std::span<const glm::vec3> wallSpots;

  std::span<const Mover> Opponents() const { return {opponents.data(), opponentCount}; }
};

struct AimRules {
  /// Farthest opponent a projectile is sent at (metres).
  float castRange = 20.0f;
  /// An opponent holder this close is the caster's to tackle, not to cast at (metres).
  float tackleRange = 2.6f;
  /// Farthest opponent holder a freeze is worth it on (metres).
  float holderReach = 12.0f;
};

struct CastAim {
  bool worth = false;
  /// The direction (on the ground, unit) the caster must face, or zero when any facing does.
  glm::vec3 facing{0.0f};
  /// The opponent aimed at (index in PitchView::Opponents()), or -1.
  int target = -1;

  /// The aim for `spell` (a name of kSpellNames; any other name is never worth it), cast
  /// `sinceCast` seconds ago (0: about to be cast), so that it acts ReleaseSeconds(spell) after
  /// its cast; an aimed spell aims only at opponent `target` when it is given (>= 0), so the aim
  /// stays on one opponent from the turn to the release.
  static CastAim For(std::string_view spell, const PitchView& view, const AimRules& rules, float sinceCast = 0.0f,
                     int target = -1);
  /// How well a moment where `spell` is worth it suits it: 3 for the freezing effect (on the
  /// holder alone), 2 for the other spells on an opponent holding the ball (the rarest moments),
  /// 1 for the others, 0 for a name that is no spell.
  static std::uint8_t Rank(std::string_view spell);
  /// Seconds from the cast to the moment `spell` acts (its gesture's release mark, or the
  /// dash's start); 0 for spells that act at once.
  static float ReleaseSeconds(std::string_view spell);
  /// Seconds after the cast during which a pass, shot or tackle would cut the spell's gesture
  /// off, or the caster's facing still decides where it goes.
  static float HoldSeconds(std::string_view spell);
};

}  // namespace Korvath
