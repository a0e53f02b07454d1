/*
 * Holds the parts of the spell component that its spells share: subscription to the match, capture
 * of caster and target, the cast gestures and the bookkeeping of pooled effect copies. A copy
 * enters through Spawn, which lists it in _live, and leaves through Return, which unlists it,
 * kills its tweens and parks it. Timed chains keep an EffectHandle across each wait and resolve it
 * again afterwards, because another path may have sent the copy back meanwhile. ResetSpells relies
 * on that list to clear the field, so an effect taken straight from a pool would escape it.
 */
#include "game/player/spell_anim.h"

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/pool.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "game/core/a_game.h"
#include "game/core/a_match_manager.h"
#include "game/core/a_player.h"
#include "game/match/ball_script.h"
#include "game/player/freeze_zone.h"
#include "game/player/projectile_id.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"

namespace Korvath {

namespace {

// Goes down the whole hierarchy because parts carry tweens of their own: SpawnIce scales the
// pieces two levels below the wall's root, and killing the root's tweens alone would leave those
// running.
void KillTweensOf(engine::tween::TweenManager& tweens, engine::GameObject& object) {
  tweens.Kill(object.transform());
  for (engine::GameObject* child : object.children()) KillTweensOf(tweens, *child);
}

}  // namespace

engine::Pool& EffectPrefab::pool(engine::World& world) {
  // The template name is read only here, on first use, so changing templateName later has no
  // effect on a pool that exists.
  if (!_pool) _pool = std::make_shared<engine::Pool>(world, templateName);
  return *_pool;
}

// Kept by hand in step with the overload below and the fields in the header. A template left out
// is never warmed, cleared or counted, and an array size raised without a new entry leaves a null
// pointer that the loops dereference.
std::array<const EffectPrefab*, 13> SpellAnim::prefabs() const {
  return {&electricDashPrefab, &electricSpeedPrefab, &electricStrikePrefab, &fireBallPrefab, &fireWallPrefab,
          &fireDashPrefab,     &fireJumpPrefab,      &iceBergPrefab,        &iceFreezePrefab, &iceWallPrefab,
          &iceCubePrefab,      &iceExplosionPrefab,  &cloudPrefab};
}

std::array<EffectPrefab*, 13> SpellAnim::prefabs() {
  return {&electricDashPrefab, &electricSpeedPrefab, &electricStrikePrefab, &fireBallPrefab, &fireWallPrefab,
          &fireDashPrefab,     &fireJumpPrefab,      &iceBergPrefab,        &iceFreezePrefab, &iceWallPrefab,
          &iceCubePrefab,      &iceExplosionPrefab,  &cloudPrefab};
}

// ---- Lifecycle ----

void SpellAnim::Awake() {
  KXBehaviour::Awake();
  Expose("FireBall", [this] { FireBall(); });
  Expose("IceBerg", [this] { IceBerg(); });
  Expose("FireWall", [this] { FireWall(); });
  Expose("ElectricStrike", [this] { ElectricStrike(); });
  Expose("IceWall", [this] { IceWall(); });
  Expose("IceCube", [this] { IceCube(); });
  Expose("IceFreeze", [this] { IceFreeze(); });
  Expose("FireJump", [this] { FireJump(); });
  Expose("FireDash", [this] { FireDash(); });
  Expose("ElectricDash", [this] { ElectricDash(); });
  Expose("ElectricSpeed", [this] { ElectricSpeed(); });
  Expose("ElectricBall", [this] { ElectricBall(); });
}

void SpellAnim::Start() {
  const AGame* game = TryGet<AGame>(RegistryEntry::GAME);
  if (AMatchManager* match = game ? game->matchManager.Get() : nullptr) {
    match->MatchStateChanged.Add(this, &SpellAnim::OnMatchStateChanged);
    // Remembered so that OnDestroy unsubscribes from the very manager joined here, whatever GAME
    // points to by then.
    _followedMatch = match;
  }
  ResetSpells();
}

void SpellAnim::OnDestroy() {
  KXBehaviour::OnDestroy();
  if (AMatchManager* match = _followedMatch.Get()) match->MatchStateChanged.Remove(this, &SpellAnim::OnMatchStateChanged);
  if (isQuitting) return;
  for (EffectPrefab* prefab : prefabs()) {
    // existingPool rather than pool, so that teardown does not build pools for templates that were
    // never used.
    if (engine::Pool* pool = prefab->existingPool()) pool->Clear();
  }
}

void SpellAnim::OnMatchStateChanged(MatchState state) {
  if (state == MatchState::Start) ResetSpells();
}

// ---- Capture ----

void SpellAnim::SetCharacterVariables() {
  // Each missing link yields null and still overwrites the field, so no target or team survives
  // from an earlier cast. A preset caster is likewise replaced by null when there is no PLAYER.
  const APlayer* player = TryGet<APlayer>(RegistryEntry::PLAYER);
  playerCharacter = player ? player->Character() : nullptr;
  const AGame* game = TryGet<AGame>(RegistryEntry::GAME);
  const BallScript* ball = game ? game->ball.Get() : nullptr;
  closestEnemyCharacter = ball ? ball->currentCharacter() : nullptr;
  const AMatchManager* match = game ? game->matchManager.Get() : nullptr;
  enemyTeam = match ? match->GetTeamManager(TeamSide::Enemy) : nullptr;
}

TeamSide SpellAnim::CasterSide() const {
  const BaseCharacter* caster = playerCharacter.Get();
  return caster ? caster->teamSide() : TeamSide::Default;
}

void SpellAnim::MarkSide(SpellEffect& effect, TeamSide casterSide) const {
  // Default stands for no side, for effects that hit everyone. The marker is written on each use
  // because a pooled copy still carries the one from its previous cast.
  const TeamSide marker = effect.hitsEveryone ? TeamSide::Default : casterSide;
  engine::GameObject& object = effect.gameObject();
  if (ProjectileID* id = object.GetComponent<ProjectileID>()) id->teamSide = marker;
  if (FreezeZone* zone = object.GetComponent<FreezeZone>()) zone->teamSide = marker;
}

// ---- Spells with a gesture ----

void SpellAnim::SelectProjectile(ProjectileType projectile) {
  if (BaseCharacter* caster = playerCharacter.Get()) caster->CastProjectile();
  // Stored even without a caster. All gestures share this one field: after FireBall then IceWall
  // it holds Ice, and a projectile release arriving then launches an iceberg.
  projectileType = projectile;
}

void SpellAnim::SelectSpell(ProjectileType projectile) {
  if (BaseCharacter* caster = playerCharacter.Get()) caster->CastSpell();
  projectileType = projectile;
}

void SpellAnim::SelectJump(ProjectileType projectile) {
  if (BaseCharacter* caster = playerCharacter.Get()) caster->Jump();
  projectileType = projectile;
}

void SpellAnim::SelectProximitySpell(ProjectileType projectile) {
  if (BaseCharacter* caster = playerCharacter.Get()) caster->CastProximity();
  projectileType = projectile;
}

void SpellAnim::FireBall() { SelectProjectile(ProjectileType::Fire); }
// A kind has meaning only together with its gesture: Ice gives an iceberg, an ice wall or the
// freezing effect, depending on which release reads it.
void SpellAnim::IceBerg() { SelectProjectile(ProjectileType::Ice); }
void SpellAnim::FireWall() { SelectSpell(ProjectileType::Fire); }
void SpellAnim::ElectricStrike() { SelectSpell(ProjectileType::Electric); }
void SpellAnim::IceWall() { SelectSpell(ProjectileType::Ice); }
void SpellAnim::IceCube() { SelectSpell(ProjectileType::Ice2); }
void SpellAnim::IceFreeze() { SelectProximitySpell(ProjectileType::Ice); }
void SpellAnim::FireJump() { SelectJump(ProjectileType::Fire); }
void SpellAnim::ElectricBall() {}

// ---- Pools ----

void SpellAnim::ResetSpells() {
  // Routines stop first, so that no chain can wake up and spawn a new effect once the copies have
  // been collected.
  StopAllRoutines();
  // Works from the back instead of iterating, since Return itself removes the entry from _live;
  // only handles whose copy is already gone are popped here.
  while (!_live.empty()) {
    const EffectHandle handle = _live.back();
    if (SpellEffect* effect = handle.effect()) {
      Return(*effect);
    } else {
      _live.pop_back();
    }
  }
  std::size_t copies = 0;
  for (EffectPrefab* prefab : prefabs()) {
    if (prefab->templateName.empty()) continue;
    prefab->pool(world()).Warm(prefab->poolSize);
    copies += prefab->poolSize;
  }
  // Twice the warmed total, so 20 copies reserve 40 entries: dead handles may pile up for a while
  // before Spawn has to sweep them out.
  _live.reserve(2 * copies);
  _workingSpots.reserve(spots.size());
}

SpellEffect& SpellAnim::Spawn(EffectPrefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                              engine::GameObject* parent) {
  engine::Pool& pool = prefab.pool(world());
  engine::GameObject& copy = pool.Spawn(position, rotation, parent);
  SpellEffect* effect = copy.GetComponent<SpellEffect>();
  if (!effect) {
    // The copy goes back before the throw; it is not in _live yet, so nothing else would collect
    // it.
    pool.Despawn(copy);
    throw engine::MissingObject("SpellEffect on the effect template " + prefab.templateName);
  }
  effect->Spawned(*this, pool);
  // Sweeps dead handles only when the next push would reallocate, which keeps the usual spawn
  // cheap.
  if (_live.size() == _live.capacity()) {
    std::erase_if(_live, [](const EffectHandle& h) { return h.effect() == nullptr; });
  }
  const EffectHandle handle(*effect);
  _live.push_back(handle);
  // With a lifetime of zero or less no timer runs, and the spell itself must call Return.
  if (effect->lifetime > 0.0f) StartRoutine(LifetimeRoutine(handle, effect->lifetime));
  return *effect;
}

void SpellAnim::Return(SpellEffect& effect) {
  // Makes a second return harmless, for instance when a spell's own ending and its lifetime timer
  // both reach the same copy.
  if (!effect.out()) return;
  for (std::size_t i = 0; i < _live.size(); ++i) {
    if (_live[i].effect() != &effect) continue;
    // The last entry fills the gap, so order is not kept: returning A from [A, B, C] leaves [C,
    // B].
    _live[i] = _live.back();
    _live.pop_back();
    break;
  }
  engine::GameObject& object = effect.gameObject();
  // Must come before the copy is parked, or a running tween would go on changing it in the pool or
  // during its next use.
  KillTweensOf(world().Get<engine::tween::TweenManager>(), object);
  effect.Returned();
  if (engine::Pool* pool = effect.pool()) {
    pool->Despawn(object);
  } else {
    world().Destroy(object);
  }
}

std::size_t SpellAnim::liveEffects() const {
  std::size_t count = 0;
  // Counts handles that still resolve; the size of _live would include dead ones not yet swept.
  for (const EffectHandle& handle : _live) count += handle.effect() ? 1 : 0;
  return count;
}

std::size_t SpellAnim::grownCopies() const {
  std::size_t grown = 0;
  for (const EffectPrefab* prefab : prefabs()) {
    if (const engine::Pool* pool = prefab->existingPool()) grown += pool->grown();
  }
  return grown;
}

// The handle is taken by value so that it lives in the coroutine frame; a reference could dangle
// once the starter has returned.
engine::Routine SpellAnim::LifetimeRoutine(EffectHandle effect, float seconds) {
  co_await engine::WaitSeconds{seconds};
  if (SpellEffect* e = effect.effect()) Return(*e);
}

engine::Routine SpellAnim::ShrinkAndReturn(EffectHandle effect, float seconds, engine::tween::Ease ease) {
  engine::GameObject* object = effect.object();
  if (!object) co_return;
  const engine::tween::Tween shrink = engine::tween::DoScale(object->transform(), 0.0f, seconds).SetEase(ease);
  co_await TweenDone(shrink);
  // The wait also ends when the tween is killed, perhaps because the copy was returned, so the
  // handle is resolved again.
  if (SpellEffect* e = effect.effect()) Return(*e);
}

engine::WaitUntil SpellAnim::TweenDone(engine::tween::Tween tween) {
  // The lambda holds its own copy of the tween, as callers pass temporaries that are gone before
  // the wait ends.
  return engine::WaitUntil{[tween] { return !tween.IsActive(); }};
}

}  // namespace Korvath
