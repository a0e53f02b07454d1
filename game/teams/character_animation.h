#pragma once
/// `CharacterAnimation`: the driver between a field character and the Animator that plays its
/// model. Game logic calls one operation per gesture here; each sets one named parameter or
/// trigger of the controller (names below are animation data and must match it). It also owns
/// the stun blink, the switch between scaled and real animation time, and hiding the model, and
/// forwards the dribble push mark of the clips ("PushBallAnimationEvent") to the character.
///
/// It sits on the same object as the Animator (animation events reach the components of the
/// animator's object). Unlike other game components its creation step does not run the
/// KXBehaviour base step.

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/routines/routine.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {

class BaseCharacter;

class CharacterAnimation : public KXBehaviour {
 public:
  // Controller parameter ids (the engine's name-to-id function, fixed for every run).
  static constexpr int IsRunningId = engine::Animator::StringToHash("IsRunning");
  static constexpr int IdleEngagementId = engine::Animator::StringToHash("IdleEngagement");
  static constexpr int IdleMatchId = engine::Animator::StringToHash("IdleMatch");
  static constexpr int WinId = engine::Animator::StringToHash("Win");
  static constexpr int CelebrationId = engine::Animator::StringToHash("Celebration");
  static constexpr int LooseId = engine::Animator::StringToHash("Loose");
  static constexpr int TackleId = engine::Animator::StringToHash("Tackle");
  static constexpr int ShootId = engine::Animator::StringToHash("Shoot");
  static constexpr int PassId = engine::Animator::StringToHash("Pass");
  static constexpr int StumbleId = engine::Animator::StringToHash("Stumble");
  static constexpr int FallId = engine::Animator::StringToHash("Fall");
  static constexpr int JumpId = engine::Animator::StringToHash("Jump");
  static constexpr int CastSpellId = engine::Animator::StringToHash("CastSpell");
  static constexpr int CastProjectileId = engine::Animator::StringToHash("CastProjectile");
  static constexpr int CastProximityId = engine::Animator::StringToHash("CastProximity");
  static constexpr int DoingJutsuId = engine::Animator::StringToHash("DoingJutsu");
  static constexpr int OffsetId = engine::Animator::StringToHash("Offset");
  /// "Jutsu" is addressed by its name at each call.
  static constexpr const char* kJutsuParameter = "Jutsu";
  /// Scaled seconds after which "Jutsu" and "DoingJutsu" return to 0.
  static constexpr float kJutsuReset = 0.2f;
  static constexpr float kDoingJutsuReset = 0.1f;

  /// The visible model: blinking and hiding act on it. Set on creation to the object carrying
  /// the character's colour setter (this object or a descendant), replacing any scene value.
  engine::Ref<engine::GameObject> visu;
  /// Half period of the blink in seconds (> 0): the model flickers with period 2 × this.
  float blinkIntensity = 0.25f;

  CharacterAnimation() = default;

  // ---- Scene references ----
  void SetAnimator(engine::Animator* animator) { _animator = animator; }
  void SetCharacter(BaseCharacter* character);
  /// Alternative skeleton mappings selectable with LoadAvatar.
  void SetAvatars(std::vector<engine::SkeletonAvatar> avatars) { _avatars = std::move(avatars); }
  engine::Animator* animator() const { return _animator.Get(); }

  /// "IsRunning".
  void Run(bool value);
  // One trigger each.
  void IdleEngagementAnim();
  void IdleMatchAnim();
  void WinAnim();
  void LooseAnim();
  void CelebrationAnim();
  void TackleAnim();
  void ShootAnim();
  void PassAnim();
  void StumbleAnim();
  void FallAnim();
  void JumpAnim();
  void CastSpellAnim();
  void CastProjectileAnim();
  void CastProximityAnim();
  /// "Jutsu" = jutsuNum, back to 0 after 0.2 scaled seconds; a later sign does not cancel an
  /// earlier reset.
  void PlayJutsu(int jutsuNum);
  /// The hand-sign gestures are over (the combination is cast): "Jutsu" back to 0 at once, so
  /// that the cast gesture that follows is not taken over by the last sign's gesture.
  void EndJutsu();
  /// "DoingJutsu" = value, back to 0 after 0.1 scaled seconds.
  void Jutsu(int value);
  /// Generic setters by parameter id: fire the trigger, or set the float, int or bool.
  void PlayAnimation(int animationName);
  void PlayAnimation(int animationName, float value);
  void PlayAnimation(int animationName, int value);
  void PlayAnimation(int animationName, bool value);

  /// Starts a blink of `blinkDuration` scaled seconds: from this frame on, visu is shown while
  /// the ping-pong of scaled time with length blinkIntensity is at least blinkIntensity / 2 and
  /// hidden otherwise; once the time is past the end, visu is shown and the blink ends.
  void Blink(float blinkDuration);
  /// Shows or hides visu.
  void MeshActivation(bool activStatus);
  /// The animator advances in scaled time (slows with slow motion) / in real time.
  void ScaledTimeAnim();
  void UnscaledTimeAnim();
  /// Switches the animator's skeleton to entry `index` of the avatars; outside [0, count) nothing.
  void LoadAvatar(int index);
  /// Animation event of the dribble marks: the character's PushBallForward.
  void PushBallAnimationEvent();

 protected:
  /// "Offset" = a random value in [0, 1]; visu = the colour setter's object; exposes
  /// "PushBallAnimationEvent" to animation events. No base step.
  void Awake() override;

 private:
  engine::Routine BlinkRoutine(float blinkDuration);
  void SetVisible(bool visible);
  /// The animator; MissingObject when there is none.
  engine::Animator& Anim() const;

  engine::Ref<engine::Animator> _animator;
  engine::Ref<BaseCharacter> _character;
  std::vector<engine::SkeletonAvatar> _avatars;
};

}  // namespace Korvath
