#pragma once
/// `BaseCharacter`: one outfield player of a team (role Left, Center or Right), for either side.
/// Whether the human or the computer steers it is only whether its AutomaticController is
/// enabled. It owns its movement (velocity changes on its body, turning), its football actions
/// (pass, shot, tackle, the dribble touch), the reactions to its "InContact" zone (winning the
/// ball, knocking opponents down, spell hits), its two stuns (stumbling, falling) with their
/// timers, its speed, its celebrations and the entry points of the power system.
///
/// Every timed step is a scaled-time InvokeCallback on this character; none is cancelled by a
/// later action (a second tackle within 2 s is cleared by the first one's timer). Each step
/// re-reads the ball, the team and the player controller when it runs.
///
/// Speeds are accelerations (m/s²): a Move adds speed × step to the body's velocity; the body's
/// drag gives the top speed. What sets the current speed:
///   joining the team, losing the ball, controller enabled (BoostSpeed(false)),
///   AddBoostSpeed(false, _)                                  → the team's speedNormal
///   gaining the ball                                         → speedWithBall
///   controller going from enabled to disabled, BoostSpeed(true) → current × 1.25
///   AddBoostSpeed(true, m)                                   → current × m

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/enums.h"
#include "game/core/kx_behaviour.h"
#include "game/teams/detection_event.h"
#include "game/teams/knock.h"

namespace Korvath {

class AAbilityController;
class AutomaticController;
class BallScript;
class CharacterAnimation;
class DetectorBrain;
class StatusAlteration;
class TeamManager;
struct TeamStatistics;

class BaseCharacter : public KXBehaviour {
 public:
  // Constants of every character (no scene value overrides them). Seconds unless noted.
  /// Put on the team's shoot, tackle and pass cool-downs by a shot, a tackle and a pass.
  static constexpr float _shootCoolDown = 2.0f;
  static constexpr float _tackleCoolDown = 10.0f;
  static constexpr float _passCoolDown = 3.0f;
  /// How long a kick keeps the character from winning the ball.
  static constexpr float kKickMarkDuration = 1.0f;
  /// Between the shot's start (animation) and the ball leaving.
  static constexpr float kShotDelay = 0.5f;
  /// Velocity change (m/s) along the facing of a tackle, and how long the tackle lasts.
  static constexpr float kTackleImpulse = 20.0f;
  static constexpr float kTackleDuration = 2.0f;
  /// Stun lengths and the blinks that mark them.
  static constexpr float kStumbleDuration = 2.0f;
  static constexpr float kStumbleBlink = 1.5f;
  static constexpr float kFallDuration = 4.0f;
  static constexpr float kFallBlink = 3.0f;
  /// Delay before the human's control leaves a stunned character.
  static constexpr float kHandOverDelay = 0.5f;
  /// A pass to a point farther than this (metres, straight line) is a long pass.
  static constexpr float kLongPassDistance = 10.0f;
  /// Speed factor of BoostSpeed(true) and of the computer control being switched off.
  static constexpr float kBoostFactor = 1.25f;
  /// The stumble's "ballPickUp" effect: height above the character (along its up) and lifetime.
  static constexpr float kPickUpEffectHeight = 2.0f;
  static constexpr float kPickUpEffectLifetime = 5.0f;

  /// Raised when a stumble or a fall takes effect (not when it is ignored), with what caused it.
  engine::Event<KnockKind, KnockCause> Knocked{"Knocked"};
  /// Raised at every tackle action, with this character.
  engine::Event<BaseCharacter*> TackleMade{"TackleMade"};

  BaseCharacter() = default;

  // ---- Scene references and tuning (set by the character builder before Awake) ----
  void SetCharacterAnimation(CharacterAnimation* value);
  void SetAbilityController(AAbilityController* value);
  void SetRigidbody(engine::physics::Rigidbody* value) { _rigidbody = value; }
  void SetAutomaticController(AutomaticController* value);
  void SetDetectorBrain(DetectorBrain* value);
  void SetStatusAlteration(StatusAlteration* value);
  void SetBallContainer(engine::GameObject* value) { _ballContainer = value; }
  /// Velocity change (m/s) a shot gives the ball; default 10.
  void SetShootForce(float value) { _shootForce = value; }
  /// Turning rate factor (1/s): a turning step slerps by physics step × rate; default 20.
  void SetSpeedRotation(float value) { _speedRotation = value; }
  float shootForce() const { return _shootForce; }
  float speedRotation() const { return _speedRotation; }

  // ---- Read-only properties ----
  /// Just kicked, stumbling or holding the ball (a falling or tackling character can still win it).
  bool CantGetBall() const { return _justKicked || _isStumbling || _hasBall; }
  bool IsIncapacitated() const { return _isFalling || _isStumbling; }
  bool IsTackling() const { return _isTackling; }
  bool IsStumbling() const { return _isStumbling; }
  bool IsFalling() const { return _isFalling; }
  bool JustKicked() const { return _justKicked; }
  AutomaticController* automaticController() const;
  Role role() const { return _role; }
  TeamManager* teamManager() const;
  DetectorBrain* detectorBrain() const;
  engine::GameObject* ballContainer() const { return _ballContainer.Get(); }
  StatusAlteration* statusAlteration() const;
  CharacterAnimation* characterAnimation() const;
  AAbilityController* abilityController() const;
  engine::physics::Rigidbody* rigidbody() const { return _rigidbody.Get(); }
  /// The team's statistics record; null before joining a team.
  const TeamStatistics* teamStatistics() const;
  /// The side of the character's team (Default before joining one).
  TeamSide teamSide() const;

  // ---- Read-write properties ----
  bool IsMoving() const { return _isMoving; }
  /// A different value is stored and sent to the animation ("IsRunning"); the same does nothing.
  void SetIsMoving(bool value);
  bool HasBall() const { return _hasBall; }
  /// Stores the flag; current speed = the team's speedWithBall when true, speedNormal when false.
  /// The ball sets it on every change of possession.
  void SetHasBall(bool value);
  float CurrentSpeed() const { return _currentSpeed; }
  void SetCurrentSpeed(float value) { _currentSpeed = value; }

  // ---- Operations ----
  /// Joins `teamManager` in `role`: renames the object Role+Colour ("CenterBlue"), stores both,
  /// speed = speedNormal, gives the computer control its two spots and enables it.
  virtual void SetParameters(TeamManager* teamManager, Role role);
  /// One physics step of acceleration along `direction` (normalised here; zero does not move):
  /// IsMoving = true, velocity += direction × current speed × step. No cap (drag limits it).
  void Move(const glm::vec3& direction);
  /// One turning step toward `position` on the ground plane (slerp by step × _speedRotation).
  void RotateTowardPosition(const glm::vec3& position);
  /// Passes to the team's best option (the origin when no mate qualifies); always puts the
  /// team's pass cool-down at 3 s, even without the ball.
  void Pass(bool isRandom);
  /// With the ball: records Pass, turns one step, kick mark, "Pass", then a long pass (> 10 m)
  /// or a short one. Without the ball nothing happens.
  void PassToPosition(const glm::vec3& position);
  /// With the ball: kick mark, shoot cool-down 2 s, "Shoot", records Shoot; 0.5 s later the
  /// ball is shot along the facing at that moment with _shootForce, if this character still
  /// holds it (otherwise nothing leaves).
  void Shoot();
  /// Dashes forward (velocity change 20 along the facing) as a tackle for 2 s; tackle cool-down 10 s.
  void Tackle();
  /// Stuns (ignored while already stumbling or falling). Stumble: 2 s, blink 1.5 s, the human's
  /// casting mode closes, a "ballPickUp" effect; Fall: 4 s, blink 3 s. Both stop the character,
  /// switch its computer control off, and hand the human's control on if needed. At the end the
  /// computer control comes back unless the human controls the character then. `cause` goes to
  /// Knocked only.
  void Stumble(KnockCause cause = KnockCause::Contact);
  void Fall(KnockCause cause = KnockCause::Contact);
  /// After a goal or the match: the ball's last holder faces the other goal and plays
  /// "Celebration", the others "Win"; LooseCelebration plays "Loose" facing the own goal.
  void WinCelebration();
  void LooseCelebration();
  /// Stands still and plays the kick-off idle.
  void Idle();
  /// The dribble touch (animation event): the held ball is pushed ahead; without it nothing.
  void PushBallForward();
  /// true: current speed × 1.25; false: speedNormal.
  void BoostSpeed(bool boost);
  /// true: current speed × multiplierAmount; false: speedNormal.
  void AddBoostSpeed(bool boost, float multiplierAmount);
  // Animation triggers of the spell gestures.
  void Jump();
  void CastSpell();
  void CastProjectile();
  void CastProximity();
  /// The hand-sign gesture of sign `jutsuNum`.
  void PlayJutsuAnim(int jutsuNum);
  /// Casts the spells of `combination` through the ability controller (MissingObject without
  /// one), empties the team's power charge, ends the hand-sign gesture, returns the animation to
  /// scaled time, logs "PowerCast".
  void CastSpell(const glm::vec3& combination);
  /// Shows or hides the visible model.
  void MeshActivation(bool activStatus);
  /// true: the animation follows scaled time; false: real time.
  void UsingScaledTimeAnim(bool use);

  /// Listener of the "InContact" zone: dispatches "Ball", "Character" and "Projectile"; only
  /// Enter acts.
  void InContactDetected(DetectionStates state, engine::physics::Collider& col, const std::string& id);

 protected:
  /// Colours the model (first colour setter among the object and its descendants) with the
  /// team colour and subscribes to the "InContact" zone.
  void Start() override;
  /// Base step, then unsubscribes.
  void OnDestroy() override;

 private:
  void BallKick();
  void ChangeCharacterIfPlayerControl();
  void BallContact(DetectionStates state, engine::physics::Collider& col);
  void CharacterContact(DetectionStates state, engine::physics::Collider& col);
  void ProjectileContact(DetectionStates state, engine::physics::Collider& col);
  /// Common first steps of a stun: not moving, computer control off.
  void StartStun();
  void EndStumble();
  void EndFall();
  void EnableComputerControlUnlessHuman();
  bool IsControlledByHuman() const;
  void FaceGoalOf(const TeamManager* team);
  BallScript* Ball() const;
  float TeamSpeed(bool hasBall) const;

  engine::Ref<CharacterAnimation> _characterAnimation;
  engine::Ref<AAbilityController> _abilityController;
  engine::Ref<engine::physics::Rigidbody> _rigidbody;
  engine::Ref<AutomaticController> _automaticController;
  engine::Ref<DetectorBrain> _detectorBrain;
  engine::Ref<StatusAlteration> _statusAlteration;
  engine::Ref<engine::GameObject> _ballContainer;
  float _shootForce = 10.0f;
  float _speedRotation = 20.0f;
  engine::Ref<TeamManager> _teamManager;
  Role _role = Role::Center;
  float _currentSpeed = 0.0f;
  bool _justKicked = false;
  bool _hasBall = false;
  bool _isStumbling = false;
  bool _isTackling = false;
  bool _isFalling = false;
  bool _isMoving = false;

  std::shared_ptr<DetectionEvent> _contactEvent;
};

/// A field character whose model carries its own component type; it adds nothing.
class CharacterWood : public BaseCharacter {
 public:
  CharacterWood() = default;
};

}  // namespace Korvath
