#pragma once
/// `SpellAnim`: carries out the spells. There is one, on the game object (`spellAnim` of GAME).
/// A spell starts with a by-name call of the operation bearing its name (the ability
/// controller's cast, or the spell bench). Gesture spells make the caster play a cast gesture and
/// record their kind; the effect comes when the gesture's animation event reaches the caster's
/// ability controller, which calls the matching release (SetProjectile, SetSpell,
/// SetProximitySpell), and the release reads the kind recorded last. The other spells act at
/// once or after a short delay.
///
///   spell          at the call                       kind      release
///   FireBall       caster's projectile cast          Fire      three fireballs, 0/45/90° right
///   IceBerg        projectile cast                   Ice       one iceberg straight ahead
///   FireWall       spell cast                        Fire      five fire walls on the spots
///   ElectricStrike spell cast                        Electric  storm cloud, strike on the target
///   IceWall        spell cast                        Ice       ice wall 5 m before the target
///   IceCube        spell cast                        Ice2      ice cubes on the computer side
///   IceFreeze      proximity cast                    Ice       freezing effect on the target
///   FireJump       jump                              Fire      (SetJump: never called)
///   FireDash       fire dash 0.3 s later             -         -
///   ElectricDash   electric dash 0.3 s later         -         -
///   ElectricSpeed  speed boost at once               -         -
///   ElectricBall   nothing at all                    -         -
///
/// Caster, target and computer side are captured by SetCharacterVariables before each spell:
/// the character the human controls, the ball's holder of either side (none when free) and the
/// match's Enemy team manager. Every step reads them when it runs, after checking that what it
/// needs (the character, its own effect copy) is still there: a step that finds it gone ends its
/// spell and sends its effects back. Releases that need a caster, a target or a computer side
/// create nothing without one.
///
/// Every delay and tween runs in scaled time, except the 50 ms spacing of ice-wall pieces (real
/// time). Effects come from one engine::Pool per template field, warmed when a match is set up
/// (MatchState Start, before the teams are cleared): every spell still running is stopped there
/// and every copy it had out goes back, those attached to characters included, so nothing piles
/// up across matches. An exhausted pool builds one more copy (counted in grownCopies()): a
/// spell is never dropped. Each copy has a finite life: its spell ends it, or its template's
/// lifetime does.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/routines/routine.h"
#include "engine/tween/tween.h"
#include "game/core/enums.h"
#include "game/core/kx_behaviour.h"
#include "game/player/projectile_type.h"
#include "game/player/spell_effect.h"

namespace engine {
class GameObject;
class Pool;
}  // namespace engine

namespace Korvath {

class AMatchManager;
class BaseCharacter;
class TeamManager;

/// An effect template field: the engine template its copies come from and how many are kept
/// ready. The pool is made on first use.
class EffectPrefab {
 public:
  std::string templateName;
  std::size_t poolSize = 1;

  engine::Pool& pool(engine::World& world);
  /// Null until first used.
  engine::Pool* existingPool() const { return _pool.get(); }

 private:
  std::shared_ptr<engine::Pool> _pool;
};

class SpellAnim : public KXBehaviour {
 public:
  /// Fire walls raised per cast.
  static constexpr int kFireWallCount = 5;
  static constexpr float kFireWallSeconds = 5.0f;
  static constexpr float kShrinkSeconds = 0.5f;
  /// Projectiles: height above the caster, turn between two of them, velocity change (m/s).
  static constexpr float kLaunchHeight = 2.0f;
  static constexpr float kProjectileSpread = 45.0f;
  static constexpr float kProjectileSpeed = 20.0f;
  static constexpr float kFreezeGrowSeconds = 3.0f;
  // Storm strike.
  static constexpr float kCloudHeight = 12.0f;
  static constexpr float kCloudGrowSeconds = 0.5f;
  static constexpr float kCloudMoveSeconds = 1.0f;
  static constexpr float kCloudLingerSeconds = 1.0f;
  static constexpr float kCloudShrinkSeconds = 0.3f;
  // Ice wall.
  static constexpr float kIceWallDistance = 5.0f;
  static constexpr float kIcePieceGrowSeconds = 0.2f;
  static constexpr float kIcePieceSpacingRealSeconds = 0.05f;
  // Ice cubes.
  static constexpr float kIceCubeFreeze = 2.0f;
  static constexpr float kIceCubeGrowSeconds = 0.3f;
  static constexpr float kIceCubeSeconds = 2.0f;
  static constexpr float kIceBurstHeight = 4.0f;
  // Dashes and speed.
  static constexpr float kDashDelay = 0.3f;
  static constexpr float kFireDashSeconds = 0.6f;
  static constexpr float kFireDashEffectAhead = 6.0f;
  static constexpr float kFireDashGrowSeconds = 0.15f;
  static constexpr float kFireDashDistance = 25.0f;
  static constexpr float kFireDashMoveSeconds = 0.4f;
  static constexpr float kFireDashShrinkSeconds = 0.2f;
  static constexpr float kElectricDashSeconds = 0.4f;
  static constexpr float kElectricDashDistance = 20.0f;
  static constexpr float kElectricDashMoveSeconds = 0.2f;
  static constexpr float kElectricFlashSeconds = 0.2f;
  static constexpr float kSpeedMultiplier = 2.0f;
  static constexpr float kSpeedSeconds = 4.0f;

  /// The kind recorded by the last gesture spell; read at the release.
  ProjectileType projectileType = ProjectileType::None;
  // Effect templates (scene data).
  EffectPrefab electricDashPrefab;
  EffectPrefab electricSpeedPrefab;
  EffectPrefab electricStrikePrefab;
  EffectPrefab fireBallPrefab;
  EffectPrefab fireWallPrefab;
  EffectPrefab fireDashPrefab;
  EffectPrefab fireJumpPrefab;
  EffectPrefab iceBergPrefab;
  EffectPrefab iceFreezePrefab;
  EffectPrefab iceWallPrefab;
  EffectPrefab iceCubePrefab;
  EffectPrefab iceExplosionPrefab;
  EffectPrefab cloudPrefab;
  /// Captured at each cast: the caster, the target (the ball's holder, or none) and the computer
  /// side's team manager. Scene data may preset the caster (the spell bench).
  engine::Ref<BaseCharacter> playerCharacter;
  engine::Ref<BaseCharacter> closestEnemyCharacter;
  engine::Ref<TeamManager> enemyTeam;
  /// Where fire walls may rise (scene data, at least five).
  std::vector<glm::vec3> spots;

  /// Every effect field, in declaration order (for warming and the tests).
  std::array<EffectPrefab*, 13> prefabs();
  std::array<const EffectPrefab*, 13> prefabs() const;

  // ---- The twelve spells (exposed by name) ----
  void FireBall();
  void IceBerg();
  void FireWall();
  void ElectricStrike();
  void IceWall();
  void IceCube();
  void IceFreeze();
  void FireJump();
  void FireDash();
  void ElectricDash();
  void ElectricSpeed();
  /// Does nothing at all.
  void ElectricBall();

  /// The general forms for scene-bound controls: the gesture on the caster, then `projectile`
  /// recorded as the kind.
  void SelectProjectile(ProjectileType projectile);
  void SelectSpell(ProjectileType projectile);
  void SelectJump(ProjectileType projectile);
  void SelectProximitySpell(ProjectileType projectile);

  /// Captures caster (PLAYER's character), target (GAME's ball holder) and computer side.
  void SetCharacterVariables();

  // ---- Releases ----
  /// Ice: one iceberg; Fire: three fireballs; otherwise nothing.
  void SetProjectile();
  /// Fire: fire walls; Electric: storm strike; Ice: ice wall; Ice2: ice cubes; otherwise nothing.
  void SetSpell();
  /// Ice: the freezing effect on the target; otherwise nothing.
  void SetProximitySpell();
  /// Fire: the fire-jump effect; otherwise nothing.
  void SetJump();

  // ---- Pools ----
  /// Stops every spell in progress and sends every copy still out back to its pool, then warms
  /// each pool to its size. Runs when a match is set up.
  void ResetSpells();
  /// A copy of `prefab` at a world pose (under `parent` when given), tracked until it ends.
  SpellEffect& Spawn(EffectPrefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                     engine::GameObject* parent = nullptr);
  /// Sends a copy back to its pool (its tweens and those of its parts killed); a copy already
  /// back is left alone.
  void Return(SpellEffect& effect);
  /// Copies out now.
  std::size_t liveEffects() const;
  /// Copies the pools had to build because they were exhausted.
  std::size_t grownCopies() const;

  /// Listener of the match manager's MatchStateChanged: Start resets the spells.
  void OnMatchStateChanged(MatchState state);

 protected:
  /// Exposes the twelve spells by name.
  void Awake() override;
  /// Follows the match manager (when there is one) and warms the pools.
  void Start() override;
  void OnDestroy() override;

 private:
  void LaunchProjectile(EffectPrefab& prefab, int numberProjectile);
  void LaunchSpell(EffectPrefab& prefab);
  void LaunchProximitySpell(EffectPrefab& prefab);
  void LaunchJump(EffectPrefab& prefab);
  void LaunchFireWalls(EffectPrefab& prefab);
  void LaunchStormStrike(EffectPrefab& prefab);
  void LaunchIceWall(EffectPrefab& prefab);
  void LaunchIceCubes(EffectPrefab& prefab);
  /// The side marker a hit effect carries: the caster's side (none without a caster).
  TeamSide CasterSide() const;
  void MarkSide(SpellEffect& effect, TeamSide casterSide) const;

  // The timed chains (routines of this component).
  engine::Routine FireWallRoutine(EffectHandle wall);
  engine::Routine StormStrikeRoutine(EffectHandle cloud);
  engine::Routine SpawnIce(EffectHandle wall);
  engine::Routine IceCubeRoutine(engine::Ref<BaseCharacter> character, EffectHandle cube);
  engine::Routine FireDashRoutine();
  engine::Routine ElectricDashRoutine();
  engine::Routine ElectricSpeedRoutine(EffectHandle aura);
  engine::Routine LifetimeRoutine(EffectHandle effect, float seconds);
  /// A wait that ends on the first frame the tween is no longer running (completed or killed).
  static engine::WaitUntil TweenDone(engine::tween::Tween tween);
  /// Shrinks the copy to 0 over `seconds` with `ease`, then sends it back.
  engine::Routine ShrinkAndReturn(EffectHandle effect, float seconds, engine::tween::Ease ease);

  std::vector<EffectHandle> _live;
  std::vector<glm::vec3> _workingSpots;
  engine::Ref<AMatchManager> _followedMatch;
};

}  // namespace Korvath
