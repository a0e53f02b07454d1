#include "game/scene/autopilot_aim.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>

#include "game/player/spell_anim.h"

namespace Korvath {

namespace {

/// From a cast to its gesture's release: the cross-fade into the cast clip (0.1 s) and the
/// clip's release mark (data/animation/character.json).
constexpr float kProjectileRelease = 0.6f;
constexpr float kSpellRelease = 0.8f;
constexpr float kProximityRelease = 0.55f;
/// The cast clips' lengths after the cross-fade: until then a pass, shot or tackle cuts them off.
constexpr float kProjectileGesture = 1.1f;
constexpr float kSpellGesture = 1.3f;
constexpr float kProximityGesture = 1.1f;
/// A fire wall's reach around its spot: half its width and depth plus a character's contact
/// reach (metres).
constexpr glm::vec2 kWallReach{2.5f + 0.9f, 0.5f + 0.9f};
/// How long after they rise the walls are looked at for an opponent crossing them (seconds).
constexpr float kWallWatch = 1.5f;
constexpr float kWallWatchStep = 0.5f;
/// An ice wall rises this far ahead of the holder: he must still be farther than that (and
/// some) from the caster's goal, facing it within this (cosine).
constexpr float kIceWallRoom = SpellAnim::kIceWallDistance + 3.0f;
constexpr float kRunningAtGoal = 0.7f;
/// A dash must end this far inside the walls.
constexpr float kWallMargin = 1.0f;

glm::vec3 Ground(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

glm::vec3 At(const Mover& m, float seconds) { return Ground(m.position + m.velocity * seconds); }

float GroundDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(Ground(a - b)); }

glm::vec3 Direction(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 d = Ground(to - from);
  const float length = glm::length(d);
  return length > 0.0f ? d / length : glm::vec3(0.0f);
}

enum class Kind { Projectile, Dash, Wall, Strike, Freeze, IceWall, Speed, Filler, None };

struct SpellFacts {
  Kind kind;
  float release;
  float hold;
  /// Projectiles and dashes: speed (metres per second) and farthest reach (metres).
  float speed = 0.0f;
  float reach = 0.0f;
};

SpellFacts FactsOf(std::string_view spell) {
  using A = SpellAnim;
  if (spell == "FireBall" || spell == "IceBerg") {
    return {Kind::Projectile, kProjectileRelease, kProjectileGesture, A::kProjectileSpeed, 0.0f};
  }
  if (spell == "FireDash") {
    return {Kind::Dash, A::kDashDelay, A::kDashDelay + A::kFireDashMoveSeconds,
            A::kFireDashDistance / A::kFireDashMoveSeconds, A::kFireDashDistance};
  }
  if (spell == "ElectricDash") {
    return {Kind::Dash, A::kDashDelay, A::kDashDelay + A::kElectricDashMoveSeconds,
            A::kElectricDashDistance / A::kElectricDashMoveSeconds, A::kElectricDashDistance};
  }
  if (spell == "FireWall") return {Kind::Wall, kSpellRelease, kSpellGesture};
  if (spell == "ElectricStrike") return {Kind::Strike, kSpellRelease, kSpellGesture};
  if (spell == "IceCube") return {Kind::Freeze, kSpellRelease, kSpellGesture};
  if (spell == "IceFreeze") return {Kind::Freeze, kProximityRelease, kProximityGesture};
  if (spell == "IceWall") return {Kind::IceWall, kSpellRelease, kSpellGesture};
  if (spell == "ElectricSpeed") return {Kind::Speed, 0.0f, 0.0f};
  if (spell == "FireJump" || spell == "ElectricBall") return {Kind::Filler, 0.0f, 0.0f};
  return {Kind::None, 0.0f, 0.0f};
}

/// Where the caster should face to meet `target` with something leaving `origin` at `speed`
/// `release` seconds from now, and how far away he will be then.
struct Intercept {
  glm::vec3 point;
  float distance;
};
Intercept InterceptOf(const Mover& target, const glm::vec3& origin, float release, float speed) {
  glm::vec3 point = At(target, release);
  // Two refinements of the travel time are plenty at these speeds (20 m/s and more).
  for (int i = 0; i < 2; ++i) point = At(target, release + GroundDistance(point, origin) / speed);
  return {point, GroundDistance(point, origin)};
}

bool InsidePitch(const glm::vec3& p, const PitchView& view) {
  return std::abs(p.x) <= view.halfPitch.x - kWallMargin && std::abs(p.z) <= view.halfPitch.y - kWallMargin;
}

/// The opponent holding the ball, if any (and up).
bool HolderIsOpponentUp(const PitchView& view) { return view.holding == BallHolder::Opponent && !view.holder.down; }

/// Aims at the best opponent for something leaving the caster (only at `locked` when it is an
/// opponent's index): the ball holder when he is a target, else the nearest.
CastAim AimAtOpponent(const PitchView& view, const SpellFacts& facts, float range, bool dash, int locked) {
  const glm::vec3 origin = At(view.caster, facts.release);
  std::optional<Intercept> best;
  int bestIndex = -1;
  bool bestIsHolder = false;
  const std::span<const Mover> opponents = view.Opponents();
  for (std::size_t i = 0; i < opponents.size(); ++i) {
    const Mover& opponent = opponents[i];
    if (opponent.down || (locked >= 0 && static_cast<std::size_t>(locked) != i)) continue;
    const Intercept hit = InterceptOf(opponent, origin, facts.release, facts.speed);
    if (hit.distance > range || hit.distance <= 0.0f) continue;
    const glm::vec3 facing = Direction(origin, hit.point);
    if (dash && !InsidePitch(origin + facing * facts.reach, view)) continue;
    const bool isHolder =
        view.holding == BallHolder::Opponent && GroundDistance(opponent.position, view.holder.position) < 0.01f;
    if (best && (bestIsHolder || (!isHolder && hit.distance >= best->distance))) continue;
    best = hit;
    bestIndex = static_cast<int>(i);
    bestIsHolder = isHolder;
  }
  if (!best) return {};
  return {true, Direction(origin, best->point), bestIndex};
}

bool OpponentAtAWall(const PitchView& view, float release) {
  for (const Mover& opponent : view.Opponents()) {
    if (opponent.down) continue;
    for (float t = release; t <= release + kWallWatch + 1e-3f; t += kWallWatchStep) {
      const glm::vec3 p = At(opponent, t);
      for (const glm::vec3& spot : view.wallSpots) {
        if (std::abs(p.x - spot.x) <= kWallReach.x && std::abs(p.z - spot.z) <= kWallReach.y) return true;
      }
    }
  }
  return false;
}

}  // namespace

CastAim CastAim::For(std::string_view spell, const PitchView& view, const AimRules& rules, float sinceCast,
                     int target) {
  SpellFacts facts = FactsOf(spell);
  facts.release = std::max(0.0f, facts.release - sinceCast);
  const float toHolder = GroundDistance(view.caster.position, view.holder.position);
  switch (facts.kind) {
    case Kind::Projectile:
      return AimAtOpponent(view, facts, rules.castRange, false, target);
    case Kind::Dash:
      return AimAtOpponent(view, facts, facts.reach - kWallMargin, true, target);
    case Kind::Wall:
      return {OpponentAtAWall(view, facts.release), glm::vec3(0.0f)};
    case Kind::Strike:
      return {HolderIsOpponentUp(view) && toHolder > rules.tackleRange, glm::vec3(0.0f)};
    case Kind::Freeze: {
      // Near enough to take the ball from him while he is frozen, or on his way to the caster's goal.
      const bool threat = GroundDistance(view.holder.position, view.ownGoal) < view.halfPitch.y;
      return {HolderIsOpponentUp(view) && toHolder > rules.tackleRange && (toHolder <= rules.holderReach || threat),
              glm::vec3(0.0f)};
    }
    case Kind::IceWall: {
      if (!HolderIsOpponentUp(view)) return {};
      const glm::vec3 goalward = Direction(view.holder.position, view.ownGoal);
      const bool atGoal = glm::dot(Direction(glm::vec3(0.0f), view.holderFacing), goalward) >= kRunningAtGoal;
      return {atGoal && GroundDistance(view.holder.position, view.ownGoal) > kIceWallRoom, glm::vec3(0.0f)};
    }
    case Kind::Speed:
      return {view.holding == BallHolder::Self || (HolderIsOpponentUp(view) && toHolder > rules.holderReach),
              glm::vec3(0.0f)};
    case Kind::Filler:
      for (const Mover& opponent : view.Opponents()) {
        if (GroundDistance(opponent.position, view.caster.position) <= rules.holderReach) return {};
      }
      return {true, glm::vec3(0.0f)};
    case Kind::None:
      break;
  }
  return {};
}

std::uint8_t CastAim::Rank(std::string_view spell) {
  switch (FactsOf(spell).kind) {
    case Kind::Strike:
    case Kind::Freeze:
    case Kind::IceWall:
      // The freezing effect acts on the holder alone: his moment within reach suits it best.
      return spell == "IceFreeze" ? 3 : 2;
    case Kind::None:
      return 0;
    default:
      return 1;
  }
}

float CastAim::ReleaseSeconds(std::string_view spell) { return FactsOf(spell).release; }

float CastAim::HoldSeconds(std::string_view spell) { return FactsOf(spell).hold; }

}  // namespace Korvath
