/*
 * Turns gesture calls from game logic into writes on one Animator, and flickers or hides the model
 * separately through `visu`. Awake must run first to find the animator and the model, and to
 * expose the dribble event, which travels the other way, from the clip to the character. Gesture
 * calls go through Anim(), which throws without an animator, whereas the visibility calls do
 * nothing without a model. The sign parameters are reset by timed callbacks, and the blink is a
 * routine that re-reads scaled time every frame.
 */
#include "game/teams/character_animation.h"

#include <cmath>

#include "engine/core/error.h"
#include "engine/core/world.h"
#include "game/teams/base_character.h"
#include "game/teams/set_player_colors.h"

namespace Korvath {

namespace {
/// Rises from 0 to `length` and falls back to 0, period 2 × length (length > 0).
float PingPong(double t, float length) {
  // With length 0.25 and t = 1.1 the period is 0.5, the phase 0.1 and the result 0.10. A zero
  // length would divide by zero here, so callers must rule it out.
  const double period = 2.0 * length;
  const double phase = t - std::floor(t / period) * period;
  return static_cast<float>(length - std::abs(phase - length));
}
}  // namespace

void CharacterAnimation::SetCharacter(BaseCharacter* character) { _character = character; }

void CharacterAnimation::Awake() {
  if (!_animator) _animator = gameObject().GetComponent<engine::Animator>();
  // A missing animator is tolerated here; the first gesture call is what throws.
  if (engine::Animator* animator = _animator.Get()) {
    if (!_avatars.empty()) animator->SetAvatars(_avatars);
    animator->SetFloat(OffsetId, world().random().Value());
  }
  if (SetPlayerColors* colors = gameObject().GetComponentInChildren<SetPlayerColors>(true)) {
    visu = &colors->gameObject();
  }
  Expose("PushBallAnimationEvent", [this] { PushBallAnimationEvent(); });
}

engine::Animator& CharacterAnimation::Anim() const {
  engine::Animator* animator = _animator.Get();
  if (!animator) throw engine::MissingObject("animator of " + name());
  return *animator;
}

void CharacterAnimation::Run(bool value) { Anim().SetBool(IsRunningId, value); }
void CharacterAnimation::IdleEngagementAnim() { Anim().SetTrigger(IdleEngagementId); }
void CharacterAnimation::IdleMatchAnim() { Anim().SetTrigger(IdleMatchId); }
void CharacterAnimation::WinAnim() { Anim().SetTrigger(WinId); }
void CharacterAnimation::LooseAnim() { Anim().SetTrigger(LooseId); }
void CharacterAnimation::CelebrationAnim() { Anim().SetTrigger(CelebrationId); }
void CharacterAnimation::TackleAnim() { Anim().SetTrigger(TackleId); }
void CharacterAnimation::ShootAnim() { Anim().SetTrigger(ShootId); }
void CharacterAnimation::PassAnim() { Anim().SetTrigger(PassId); }
void CharacterAnimation::StumbleAnim() { Anim().SetTrigger(StumbleId); }
void CharacterAnimation::FallAnim() { Anim().SetTrigger(FallId); }
void CharacterAnimation::JumpAnim() { Anim().SetTrigger(JumpId); }
void CharacterAnimation::CastSpellAnim() { Anim().SetTrigger(CastSpellId); }
void CharacterAnimation::CastProjectileAnim() { Anim().SetTrigger(CastProjectileId); }
void CharacterAnimation::CastProximityAnim() { Anim().SetTrigger(CastProximityId); }

void CharacterAnimation::PlayJutsu(int jutsuNum) {
  Anim().SetInteger(kJutsuParameter, jutsuNum);
  // The callback zeroes whatever sign is set when it fires: sign 1 at 0 s and sign 2 at 0.1 s
  // leaves sign 2 only 0.1 s.
  InvokeCallback(kJutsuReset, [this] { Anim().SetInteger(kJutsuParameter, 0); });
}

void CharacterAnimation::EndJutsu() { Anim().SetInteger(kJutsuParameter, 0); }

void CharacterAnimation::Jutsu(int value) {
  Anim().SetInteger(DoingJutsuId, value);
  InvokeCallback(kDoingJutsuReset, [this] { Anim().SetInteger(DoingJutsuId, 0); });
}

void CharacterAnimation::PlayAnimation(int animationName) { Anim().SetTrigger(animationName); }
void CharacterAnimation::PlayAnimation(int animationName, float value) { Anim().SetFloat(animationName, value); }
void CharacterAnimation::PlayAnimation(int animationName, int value) { Anim().SetInteger(animationName, value); }
void CharacterAnimation::PlayAnimation(int animationName, bool value) { Anim().SetBool(animationName, value); }

void CharacterAnimation::Blink(float blinkDuration) { StartRoutine(BlinkRoutine(blinkDuration)); }

engine::Routine CharacterAnimation::BlinkRoutine(float blinkDuration) {
  const double end = world().time().time() + blinkDuration;
  for (;;) {
    const double now = world().time().time();
    // Testing blinkIntensity each frame also protects PingPong's division if it is set to 0 during
    // a blink. Either exit shows the model, so a blink never ends hidden.
    if (now > end || blinkIntensity <= 0.0f) {
      SetVisible(true);
      co_return;
    }
    // At intensity 0.25 the threshold is 0.125, so the model is shown for phases 0.125 to 0.375 of
    // each 0.5 s.
    SetVisible(PingPong(now, blinkIntensity) >= blinkIntensity * 0.5f);
    co_await engine::NextFrame{};
  }
}

void CharacterAnimation::SetVisible(bool visible) {
  engine::GameObject* model = visu.Get();
  // The blink calls this every frame, so SetActive is reached only on a real change.
  if (model && model->activeSelf() != visible) model->SetActive(visible);
}

void CharacterAnimation::MeshActivation(bool activStatus) { SetVisible(activStatus); }
void CharacterAnimation::ScaledTimeAnim() { Anim().SetUpdateMode(engine::AnimatorUpdateMode::Scaled); }
void CharacterAnimation::UnscaledTimeAnim() { Anim().SetUpdateMode(engine::AnimatorUpdateMode::Unscaled); }

void CharacterAnimation::LoadAvatar(int index) {
  // With no avatars every index returns here, before Anim() could throw.
  if (index < 0 || static_cast<std::size_t>(index) >= _avatars.size()) return;
  Anim().SelectAvatar(index);
}

void CharacterAnimation::PushBallAnimationEvent() {
  if (BaseCharacter* character = _character.Get()) character->PushBallForward();
}

}  // namespace Korvath
