// SpellAnim's releases: projectiles, the jump and proximity spells, and the area spells of the
// spell-cast gesture (fire walls, storm strike, ice wall, ice cubes).

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/transform_tweens.h"
#include "game/player/projectile_id.h"
#include "game/player/spell_anim.h"
#include "game/teams/base_character.h"
#include "game/teams/status_alteration.h"
#include "game/teams/team_manager.h"
#include "game/teams/team_ranking.h"

namespace Korvath {

namespace {
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);
// glm's quaternion constructor takes w first, so this is the identity.
constexpr glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);
}  // namespace

// ---- Projectiles ----

void SpellAnim::SetProjectile() {
  // The kind is not cleared afterwards, so a second release without a new cast launches the same
  // projectile again.
  switch (projectileType) {
    case ProjectileType::Ice:
      LaunchProjectile(iceBergPrefab, 1);
      break;
    case ProjectileType::Fire:
      LaunchProjectile(fireBallPrefab, 3);
      break;
    default:
      break;
  }
}

void SpellAnim::LaunchProjectile(EffectPrefab& prefab, int numberProjectile) {
  BaseCharacter* caster = playerCharacter.Get();
  if (!caster) return;
  // Pose and side are read once, before the loop, so all projectiles of a cast leave from the same
  // point.
  const engine::Transform& from = caster->transform();
  const glm::vec3 position = from.position() + kLaunchHeight * kUp;
  const glm::quat rotation = from.rotation();
  const glm::vec3 euler = from.eulerAngles();
  const TeamSide side = caster->teamSide();
  for (int i = 0; i < numberProjectile; ++i) {
    SpellEffect& effect = Spawn(prefab, position, rotation);
    engine::GameObject& projectile = effect.gameObject();
    ProjectileID* id = projectile.GetComponent<ProjectileID>();
    engine::physics::Rigidbody* body = projectile.GetComponent<engine::physics::Rigidbody>();
    if (!id || !body) {
      // A template without both components fails on its first copy, which is sent back before the
      // throw so that it does not stay out.
      Return(effect);
      throw engine::MissingObject("ProjectileID and Rigidbody on the projectile template " + prefab.templateName);
    }
    id->SetTeamSide(side);
    // Must precede the push below, which reads the new forward direction. With the caster at a yaw
    // of 90 degrees, three fireballs leave at 90, 135 and 180.
    projectile.transform().SetEulerAngles(euler + glm::vec3(0.0f, kProjectileSpread * static_cast<float>(i), 0.0f));
    body->SetUseGravity(false);
    body->SetVelocity(glm::vec3(0.0f));  // a pooled copy keeps the velocity it was parked with
    // Added to a velocity just set to zero, so the projectile starts at 20 m/s along its own
    // heading.
    body->AddForce(projectile.transform().forward() * kProjectileSpeed, engine::physics::ForceMode::VelocityChange);
  }
}

// ---- Jump and proximity ----

void SpellAnim::SetJump() {
  switch (projectileType) {
    case ProjectileType::Fire:
      LaunchJump(fireJumpPrefab);
      break;
    case ProjectileType::Ice:
      LaunchJump(iceBergPrefab);
      break;
    default:
      break;
  }
}

void SpellAnim::LaunchJump(EffectPrefab& prefab) {
  if (projectileType != ProjectileType::Fire) return;
  BaseCharacter* caster = playerCharacter.Get();
  if (!caster) return;
  const engine::Transform& from = caster->transform();
  MarkSide(Spawn(prefab, from.position() + kLaunchHeight * kUp, from.rotation()), caster->teamSide());
}

void SpellAnim::SetProximitySpell() {
  if (projectileType == ProjectileType::Ice) LaunchProximitySpell(iceFreezePrefab);
}

void SpellAnim::LaunchProximitySpell(EffectPrefab& prefab) {
  BaseCharacter* target = closestEnemyCharacter.Get();
  if (!target) return;
  // Parented to the target so that the effect follows it while growing. No routine is started to
  // end it: the copy leaves by its template's lifetime or at the next ResetSpells.
  SpellEffect& effect = Spawn(prefab, target->transform().position(), kNoRotation, &target->gameObject());
  MarkSide(effect, CasterSide());
  // Zeroed before the tween starts, so that the growth to full size over 3 s begins from nothing.
  effect.transform().SetLocalScale(glm::vec3(0.0f));
  engine::tween::DoScale(effect.transform(), 1.0f, kFreezeGrowSeconds);
}

// ---- Area spells ----

void SpellAnim::SetSpell() {
  // Picks only the template; LaunchSpell switches on the same kind again to pick the behaviour. A
  // new kind needs a case in both, or it does nothing.
  switch (projectileType) {
    case ProjectileType::Fire:
      LaunchSpell(fireWallPrefab);
      break;
    case ProjectileType::Electric:
      LaunchSpell(electricStrikePrefab);
      break;
    case ProjectileType::Ice:
      LaunchSpell(iceWallPrefab);
      break;
    case ProjectileType::Ice2:
      LaunchSpell(iceCubePrefab);
      break;
    default:
      break;
  }
}

void SpellAnim::LaunchSpell(EffectPrefab& prefab) {
  switch (projectileType) {
    case ProjectileType::Fire:
      LaunchFireWalls(prefab);
      break;
    case ProjectileType::Electric:
      LaunchStormStrike(prefab);
      break;
    case ProjectileType::Ice:
      LaunchIceWall(prefab);
      break;
    case ProjectileType::Ice2:
      LaunchIceCubes(prefab);
      break;
    default:
      break;
  }
}

void SpellAnim::LaunchFireWalls(EffectPrefab& prefab) {
  // Draws from a working copy, which leaves the scene's list intact for the next cast. Its
  // capacity was reserved in ResetSpells.
  _workingSpots = spots;
  const TeamSide side = CasterSide();
  // With fewer spots than walls, every spot gets one and no more are raised.
  for (int wall = 0; wall < kFireWallCount && !_workingSpots.empty(); ++wall) {
    const int n = static_cast<int>(_workingSpots.size());
    // [0, n - 1): the last spot of the list is drawn only when it is the only one left.
    const int index = world().random().Range(0, n - 1);
    const glm::vec3 position = _workingSpots[static_cast<std::size_t>(index)];
    // Removing the drawn spot keeps two walls of one cast from sharing it: with seven spots, five
    // different ones are used and two stay empty.
    _workingSpots.erase(_workingSpots.begin() + index);
    SpellEffect& effect = Spawn(prefab, position, kNoRotation);
    MarkSide(effect, side);
    StartRoutine(FireWallRoutine(EffectHandle(effect)));
  }
}

// One routine per wall: 5 s standing plus 0.5 s shrinking, about 5.5 s in all. If the template's
// lifetime ends the copy sooner, ShrinkAndReturn finds it gone and stops.
engine::Routine SpellAnim::FireWallRoutine(EffectHandle wall) {
  co_await engine::WaitSeconds{kFireWallSeconds};
  co_await ShrinkAndReturn(wall, kShrinkSeconds, engine::tween::Ease::OutQuad);
}

// The template passed in goes unused because the strike comes later: StormStrikeRoutine spawns
// electricStrikePrefab itself once the cloud has arrived.
void SpellAnim::LaunchStormStrike(EffectPrefab& /*strike*/) {
  const BaseCharacter* caster = playerCharacter.Get();
  if (!caster) return;
  SpellEffect& cloud = Spawn(cloudPrefab, caster->transform().position() + kCloudHeight * kUp, kNoRotation);
  StartRoutine(StormStrikeRoutine(EffectHandle(cloud)));
}

engine::Routine SpellAnim::StormStrikeRoutine(EffectHandle cloud) {
  engine::GameObject* object = cloud.object();
  if (!object) co_return;
  object->transform().SetLocalScale(glm::vec3(0.0f));
  co_await TweenDone(engine::tween::DoScale(object->transform(), 1.0f, kCloudGrowSeconds)
                         .SetEase(engine::tween::Ease::OutBack));

  // Resolved again after the wait, since the cloud may have been returned while it grew; the
  // earlier pointer must not be reused.
  object = cloud.object();
  if (!object) co_return;
  BaseCharacter* target = closestEnemyCharacter.Get();
  if (!target) {  // nobody to strike: the cloud goes away
    co_await ShrinkAndReturn(cloud, kCloudShrinkSeconds, engine::tween::Ease::InBack);
    co_return;
  }
  // As a child of the target, the cloud has a fixed local goal, (0, 12, 0), which stays above the
  // target even if it runs during the move.
  object->SetParent(&target->gameObject(), true);
  co_await TweenDone(engine::tween::DoLocalMove(object->transform(), kCloudHeight * kUp, kCloudMoveSeconds));

  if (!cloud.object()) co_return;
  // Read afresh, because a cast made during the move may have captured someone else; the strike
  // lands on whoever is held now. If target or caster is gone, both the strike and the linger are
  // skipped.
  target = closestEnemyCharacter.Get();
  if (target && playerCharacter.Get()) {
    const engine::Transform& at = target->transform();
    MarkSide(Spawn(electricStrikePrefab, at.position() + kLaunchHeight * kUp, at.rotation()), CasterSide());
    co_await engine::WaitSeconds{kCloudLingerSeconds};
  }
  co_await ShrinkAndReturn(cloud, kCloudShrinkSeconds, engine::tween::Ease::InBack);
}

void SpellAnim::LaunchIceWall(EffectPrefab& prefab) {
  const BaseCharacter* target = closestEnemyCharacter.Get();
  if (!target) return;
  const engine::Transform& at = target->transform();
  SpellEffect& wall =
      Spawn(prefab, at.position() + kLaunchHeight * kUp + kIceWallDistance * at.forward(), at.rotation());
  // A quarter turn about the vertical, relative to the target's facing.
  wall.transform().Rotate(glm::vec3(0.0f, 90.0f, 0.0f));
  StartRoutine(SpawnIce(EffectHandle(wall)));
}

// Expects the template to hold its pieces as children of the root's first child; without that
// child nothing grows. The routine never returns the wall, which leaves by its lifetime or a
// reset.
engine::Routine SpellAnim::SpawnIce(EffectHandle wall) {
  engine::GameObject* object = wall.object();
  if (!object || object->children().empty()) co_return;
  // All pieces are hidden before the first one grows, or the later ones would stand at full size
  // while awaiting their turn.
  for (engine::GameObject* piece : object->children().front()->children()) {
    piece->transform().SetLocalScale(glm::vec3(0.0f));
  }
  for (std::size_t i = 0;; ++i) {
    // Looked up anew on each pass, because the wall can go back to its pool during the wait and a
    // list reference kept across it could dangle.
    object = wall.object();
    if (!object || object->children().empty()) co_return;
    const std::vector<engine::GameObject*>& pieces = object->children().front()->children();
    if (i >= pieces.size()) co_return;
    engine::tween::DoScale(pieces[i]->transform(), 1.0f, kIcePieceGrowSeconds);
    // Shorter than the 0.2 s a piece takes, so growths overlap: at normal time scale about four
    // pieces grow at once, and the tenth starts some 0.45 s after the first.
    co_await engine::WaitRealtime{kIcePieceSpacingRealSeconds};
  }
}

void SpellAnim::LaunchIceCubes(EffectPrefab& prefab) {
  const TeamManager* team = enemyTeam.Get();
  const BaseCharacter* caster = playerCharacter.Get();
  // The caster is needed only as the point from which distances are ranked.
  if (!team || !caster) return;
  // The computer side nearest first (the team's CharactersFromPosition, without making a list).
  const TeamRanking ranking(team->characters(), caster->transform().position(),
                            [](const BaseCharacter*) { return true; });
  for (BaseCharacter* character : ranking) {
    // A character without a status component is not frozen here but still gets its cube.
    if (StatusAlteration* status = character->statusAlteration()) status->FreezeMovement(kIceCubeFreeze);
    const engine::Transform& at = character->transform();
    SpellEffect& cube = Spawn(prefab, at.position(), at.rotation());
    engine::tween::DoScale(cube.transform(), 1.0f, kIceCubeGrowSeconds);
    // Each cube has its own routine, which takes the character as a Ref because it may be gone
    // when the wait ends.
    StartRoutine(IceCubeRoutine(character, EffectHandle(cube)));
  }
}

engine::Routine SpellAnim::IceCubeRoutine(engine::Ref<BaseCharacter> character, EffectHandle cube) {
  co_await engine::WaitSeconds{kIceCubeSeconds};
  world().log().Debug("saucisse");
  // Comes before the check on the character, so the cube is returned even when the one it enclosed
  // no longer exists.
  if (SpellEffect* effect = cube.effect()) Return(*effect);
  BaseCharacter* frozen = character.Get();
  if (!frozen) co_return;
  if (StatusAlteration* status = frozen->statusAlteration()) status->FreezeMovement(kIceCubeFreeze);
  const engine::Transform& at = frozen->transform();
  // Uses the character's position after the wait, raised by 4 m, and the side of whoever is the
  // captured caster at that moment.
  MarkSide(Spawn(iceExplosionPrefab, at.position() + kIceBurstHeight * kUp, at.rotation()), CasterSide());
}

}  // namespace Korvath
