// SpellAnim's movement spells: they act on the caster itself, with no release stage.

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "game/player/spell_anim.h"
#include "game/teams/base_character.h"
#include "game/teams/status_alteration.h"

namespace Korvath {

namespace {
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);
}  // namespace

void SpellAnim::FireDash() { StartRoutine(FireDashRoutine()); }

engine::Routine SpellAnim::FireDashRoutine() {
  co_await engine::WaitSeconds{kDashDelay};
  BaseCharacter* caster = playerCharacter.Get();
  if (!caster) co_return;
  if (StatusAlteration* status = caster->statusAlteration()) status->IsDashing(kFireDashSeconds);
  engine::Transform& body = caster->transform();
  SpellEffect& effect =
      Spawn(fireDashPrefab, body.position() + kLaunchHeight * kUp + kFireDashEffectAhead * body.forward(),
            body.rotation(), &caster->gameObject());
  const EffectHandle trail(effect);
  const glm::vec3 ownScale = effect.transform().localScale();
  effect.transform().SetLocalScale(glm::vec3(0.0f));
  engine::tween::DoScale(effect.transform(), ownScale, kFireDashGrowSeconds);
  // Opening casting mode kills the move where it is: the trail then goes all the same.
  co_await TweenDone(engine::tween::DoMove(body, body.position() + kFireDashDistance * body.forward(),
                                           kFireDashMoveSeconds)
                         .SetEase(engine::tween::Ease::Linear));
  co_await ShrinkAndReturn(trail, kFireDashShrinkSeconds, engine::tween::Ease::OutQuad);
}

void SpellAnim::ElectricDash() { StartRoutine(ElectricDashRoutine()); }

engine::Routine SpellAnim::ElectricDashRoutine() {
  co_await engine::WaitSeconds{kDashDelay};
  BaseCharacter* caster = playerCharacter.Get();
  if (!caster) co_return;
  if (StatusAlteration* status = caster->statusAlteration()) status->IsDashing(kElectricDashSeconds);
  engine::Transform& body = caster->transform();
  const glm::vec3 start = body.position() + kLaunchHeight * kUp;
  const EffectHandle aura(Spawn(electricSpeedPrefab, start, body.rotation()));
  // The character that vanishes is the one shown again, even if a later cast captured another
  // caster meanwhile (which would otherwise stay hidden for good).
  const engine::Ref<BaseCharacter> vanished = caster;
  caster->MeshActivation(false);
  Spawn(electricDashPrefab, start, body.rotation());
  engine::tween::DoMove(body, body.position() + kElectricDashDistance * body.forward(), kElectricDashMoveSeconds)
      .SetEase(engine::tween::Ease::Linear);
  co_await engine::WaitSeconds{kElectricDashMoveSeconds};

  if (SpellEffect* effect = aura.effect()) Return(*effect);
  if (BaseCharacter* shown = vanished.Get()) shown->MeshActivation(true);
  caster = playerCharacter.Get();
  if (!caster) co_return;
  const engine::Transform& at = caster->transform();
  SpellEffect& strike = Spawn(electricStrikePrefab, at.position() + kLaunchHeight * kUp, at.rotation());
  MarkSide(strike, caster->teamSide());
  const EffectHandle flash(strike);
  co_await engine::WaitSeconds{kElectricFlashSeconds};
  if (SpellEffect* effect = flash.effect()) Return(*effect);
}

void SpellAnim::ElectricSpeed() {
  BaseCharacter* caster = playerCharacter.Get();
  if (!caster) return;
  const engine::Transform& body = caster->transform();
  SpellEffect& aura =
      Spawn(electricSpeedPrefab, body.position() + kLaunchHeight * kUp, body.rotation(), &caster->gameObject());
  // The boost ends at the team's normal speed: a character without a team (the spell bench's) gets
  // only the aura.
  StatusAlteration* status = caster->statusAlteration();
  if (status && caster->teamManager()) status->BoostSpeed(kSpeedMultiplier, kSpeedSeconds);
  StartRoutine(ElectricSpeedRoutine(EffectHandle(aura)));
}

engine::Routine SpellAnim::ElectricSpeedRoutine(EffectHandle aura) {
  co_await engine::WaitSeconds{kSpeedSeconds};
  co_await ShrinkAndReturn(aura, kShrinkSeconds, engine::tween::Ease::OutQuad);
}

}  // namespace Korvath
