/*
 * Holds one field character's state and carries out its movement, ball actions, knocks and power
 * animations. The "InContact" zone feeds InContactDetected, which sorts contacts into ball,
 * character and projectile; these lead to catches, stumbles and falls. A stun switches the
 * computer's controller off, and a delayed callback switches it back on unless the human steers
 * this character. SetParameters must come before anything that needs the team, since speed,
 * cool-downs and side are read from or written to it. Timed states such as tackling and stuns end
 * through InvokeCallback.
 */
#include "game/teams/base_character.h"

#include "engine/core/error.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/time/time.h"
#include "game/core/a_ability_controller.h"
#include "game/core/a_game.h"
#include "game/core/a_player.h"
#include "game/core/team_data.h"
#include "game/match/ball_script.h"
#include "game/match/goal.h"
#include "game/match/resources_manager.h"
#include "game/player/projectile_id.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/character_animation.h"
#include "game/teams/detector_brain.h"
#include "game/teams/set_player_colors.h"
#include "game/teams/status_alteration.h"
#include "game/teams/team_manager.h"

namespace Korvath {

namespace {
/// The look rotation along `direction` flattened onto the ground; false when it has no flat part.
bool FlatLook(const glm::vec3& direction, glm::quat& out) {
  const glm::vec3 flat(direction.x, 0.0f, direction.z);
  // The limit is on the squared length, so anything shorter than about one millionth of a metre
  // counts as no direction. Normalising such a vector could give NaN and spoil the rotation.
  if (glm::dot(flat, flat) < 1e-12f) return false;
  out = engine::Transform::LookRotation(glm::normalize(flat));
  return true;
}
}  // namespace

void BaseCharacter::SetCharacterAnimation(CharacterAnimation* value) { _characterAnimation = value; }
void BaseCharacter::SetAbilityController(AAbilityController* value) { _abilityController = value; }
void BaseCharacter::SetAutomaticController(AutomaticController* value) { _automaticController = value; }
void BaseCharacter::SetDetectorBrain(DetectorBrain* value) { _detectorBrain = value; }
void BaseCharacter::SetStatusAlteration(StatusAlteration* value) { _statusAlteration = value; }

AutomaticController* BaseCharacter::automaticController() const { return _automaticController.Get(); }
TeamManager* BaseCharacter::teamManager() const { return _teamManager.Get(); }
DetectorBrain* BaseCharacter::detectorBrain() const { return _detectorBrain.Get(); }
StatusAlteration* BaseCharacter::statusAlteration() const { return _statusAlteration.Get(); }
CharacterAnimation* BaseCharacter::characterAnimation() const { return _characterAnimation.Get(); }
AAbilityController* BaseCharacter::abilityController() const { return _abilityController.Get(); }

// Null when the team, its main data or the statistics are missing, so callers must check.
const TeamStatistics* BaseCharacter::teamStatistics() const {
  const TeamManager* team = _teamManager.Get();
  if (!team || !team->teamMainData()) return nullptr;
  return team->teamMainData()->teamStatistics.get();
}

TeamSide BaseCharacter::teamSide() const {
  const TeamManager* team = _teamManager.Get();
  return team ? team->teamSide() : TeamSide::Default;
}

// ---- Properties ----

void BaseCharacter::SetIsMoving(bool value) {
  // The controller calls this every physics step; the early return means the animation hears only
  // of changes.
  if (value == _isMoving) return;
  _isMoving = value;
  if (CharacterAnimation* animation = _characterAnimation.Get()) animation->Run(value);
}

void BaseCharacter::SetHasBall(bool value) {
  _hasBall = value;
  // The speed is set afresh, so gaining or losing the ball also wipes any boost in force.
  _currentSpeed = TeamSpeed(value);
}

float BaseCharacter::TeamSpeed(bool hasBall) const {
  const TeamManager* team = _teamManager.Get();
  if (!team) throw engine::MissingObject("team of " + name());
  return static_cast<float>(team->GetSpeed(hasBall));
}

// ---- Joining ----

void BaseCharacter::SetParameters(TeamManager* teamManager, Role role) {
  if (!teamManager) throw engine::MissingObject("team manager joined by " + name());
  gameObject().SetName(std::string(ToString(role)) + std::string(ToString(teamManager->GetTeamColor())));
  _teamManager = teamManager;
  _role = role;
  // Needs _teamManager, stored just above; TeamSpeed throws without it.
  _currentSpeed = TeamSpeed(false);
  AutomaticController* controller = _automaticController.Get();
  if (!controller) throw engine::MissingObject("automatic controller of " + name());
  controller->AssignPosition(teamManager->DefensePositions[role].Get(), teamManager->AttackPositions[role].Get());
  // Comes last because the controller's OnEnable needs the team and plans at once from the spots
  // assigned above.
  controller->SetEnabled(true);
}

void BaseCharacter::Start() {
  if (SetPlayerColors* colors = gameObject().GetComponentInChildren<SetPlayerColors>()) {
    if (const TeamManager* team = _teamManager.Get()) colors->SetColor(team->GetTeamColor());
  }
  DetectorBrain* brain = _detectorBrain.Get();
  if (!brain) throw engine::MissingObject("detector brain of " + name());
  brain->Detection("InContact");  // MissingKey when no zone registered it
  // Holding the event by shared pointer lets OnDestroy remove the listener even if the brain is
  // already gone.
  _contactEvent = brain->Detections().at("InContact");
  _contactEvent->Add(this, &BaseCharacter::InContactDetected);
}

void BaseCharacter::OnDestroy() {
  KXBehaviour::OnDestroy();
  if (_contactEvent) _contactEvent->Remove(this, &BaseCharacter::InContactDetected);
}

// ---- Movement ----

void BaseCharacter::Move(const glm::vec3& direction) {
  // Set before the length check, so a zero direction still counts as moving and only adds no push.
  SetIsMoving(true);
  if (glm::dot(direction, direction) < 1e-12f) return;
  engine::physics::Rigidbody* body = _rigidbody.Get();
  if (!body) throw engine::MissingObject("rigid body of " + name());
  // The direction is normalised, so its length does not matter. Each call adds speed times the
  // fixed step to the velocity: a speed of 10 with a step of 0.02 s would add 0.2 m/s. It is meant
  // for one call per physics step.
  body->AddForce(glm::normalize(direction) * _currentSpeed * engine::Time::kFixedDeltaTime,
                 engine::physics::ForceMode::VelocityChange);
}

void BaseCharacter::RotateTowardPosition(const glm::vec3& position) {
  engine::Transform& t = transform();
  glm::quat look;
  if (!FlatLook(position - t.position(), look)) return;
  // Turns by a fraction of the angle that is left, so the turn slows down as it closes in. With a
  // fraction of 0.2, 90 degrees become 72, then 57.6. One call therefore does not complete the
  // turn unless the fraction reaches 1.
  t.SetRotation(glm::slerp(t.rotation(), look, engine::Time::kFixedDeltaTime * _speedRotation));
}

// Turns at once, unlike RotateTowardPosition. Without a team, a goal or a flat direction the
// facing stays as it is.
void BaseCharacter::FaceGoalOf(const TeamManager* team) {
  const Goal* goal = team ? team->goal() : nullptr;
  if (!goal) return;
  glm::quat look;
  if (FlatLook(goal->transform().position() - transform().position(), look)) transform().SetRotation(look);
}

// ---- Actions ----

void BaseCharacter::BallKick() {
  _justKicked = true;
  InvokeCallback(kKickMarkDuration, [this] { _justKicked = false; });
}

void BaseCharacter::Pass(bool isRandom) {
  TeamManager* team = _teamManager.Get();
  if (!team) throw engine::MissingObject("team of " + name());
  const glm::vec3 target = team->GetBestPassOptionFor(this, isRandom);
  // The cool-down is set here and not in PassToPosition, so a direct call to the latter leaves the
  // side's pass cool-down unchanged.
  team->PassCoolDown = _passCoolDown;
  PassToPosition(target);
}

void BaseCharacter::PassToPosition(const glm::vec3& position) {
  if (!_hasBall) return;
  TeamManager* team = _teamManager.Get();
  if (!team) throw engine::MissingObject("team of " + name());
  team->MakeSoccerAction(SoccerAction::Pass);
  RotateTowardPosition(position);
  BallKick();
  if (CharacterAnimation* animation = _characterAnimation.Get()) animation->PassAnim();
  BallScript* ball = Ball();
  // A target at exactly kLongPassDistance still gets a short pass.
  if (glm::distance(transform().position(), position) > kLongPassDistance) {
    ball->SetLongPass(position);
  } else {
    ball->SetShortPass(position);
  }
}

void BaseCharacter::Shoot() {
  if (!_hasBall) return;
  TeamManager* team = _teamManager.Get();
  if (!team) throw engine::MissingObject("team of " + name());
  BallKick();
  // The cool-down belongs to the team, so it holds back the shot routines of all the side's
  // computer-driven characters, not just this one's.
  team->ShootCoolDown = _shootCoolDown;
  if (CharacterAnimation* animation = _characterAnimation.Get()) animation->ShootAnim();
  // The kick mark, cool-down, animation and reported action happen at once; only the ball waits
  // for the delay.
  InvokeCallback(kShotDelay, [this] {
    // Only a ball this character still holds leaves; a robbed shooter shoots nothing.
    BallScript* ball = Ball();
    if (ball->currentCharacter() != this) return;
    // The facing is read when the delay ends, so turning during the wind-up changes the aim.
    const glm::vec3 facing = transform().forward();
    const glm::vec3 flat(facing.x, 0.0f, facing.z);
    // The height part is removed so that a tilted character shoots level. A facing with no usable
    // flat part is passed on as it is, since it could not be normalised.
    ball->SetShoot(glm::dot(flat, flat) > 1e-12f ? glm::normalize(flat) : facing, _shootForce);
  });
  team->MakeSoccerAction(SoccerAction::Shoot);
}

void BaseCharacter::Tackle() {
  // While this flag is set, touching an opponent makes them fall instead of stumble; the callback
  // below ends that window.
  _isTackling = true;
  if (CharacterAnimation* animation = _characterAnimation.Get()) animation->TackleAnim();
  engine::physics::Rigidbody* body = _rigidbody.Get();
  if (!body) throw engine::MissingObject("rigid body of " + name());
  // A single push, so unlike Move it is not scaled by the fixed step.
  body->AddForce(transform().forward() * kTackleImpulse, engine::physics::ForceMode::VelocityChange);
  if (TeamManager* team = _teamManager.Get()) team->TackleCoolDown = _tackleCoolDown;
  InvokeCallback(kTackleDuration, [this] { _isTackling = false; });
  // Raised last, so listeners find the tackling flag and the team's cool-down already set.
  TackleMade.Raise(this);
}

// ---- Stuns ----

void BaseCharacter::StartStun() {
  SetIsMoving(false);
  // Disabling stops the pending action and the zone and team listening. It also multiplies the
  // speed, which enabling the controller resets later.
  if (AutomaticController* controller = _automaticController.Get()) controller->SetEnabled(false);
}

void BaseCharacter::Stumble(KnockCause cause) {
  if (IsIncapacitated()) return;
  // Set before Knocked is raised, so listeners already see the character as stumbling.
  _isStumbling = true;
  Knocked.Raise(KnockKind::Stumble, cause);
  StartStun();
  if (CharacterAnimation* animation = _characterAnimation.Get()) {
    animation->StumbleAnim();
    animation->Blink(kStumbleBlink);
  }
  ChangeCharacterIfPlayerControl();
  if (APlayer* player = TryGet<APlayer>(RegistryEntry::PLAYER); player && player->castingPower) {
    player->LeaveCastPowerUI();
  }
  if (ResourcesManager* resources = TryGet<ResourcesManager>(RegistryEntry::RESOURCESMANAGER)) {
    // The effect is raised along the character's own up axis, so it follows a tilt.
    const engine::Transform& t = transform();
    resources->PlayFx("ballPickUp", t.position() + kPickUpEffectHeight * t.up(), std::nullopt, nullptr,
                      kPickUpEffectLifetime, 1.0f);
  }
  InvokeCallback(kStumbleDuration, [this] { EndStumble(); });
}

// Runs like Stumble with its own flag, animation and duration, but plays no pick-up effect and
// does not close the power casting screen.
void BaseCharacter::Fall(KnockCause cause) {
  if (IsIncapacitated()) return;
  _isFalling = true;
  Knocked.Raise(KnockKind::Fall, cause);
  StartStun();
  if (CharacterAnimation* animation = _characterAnimation.Get()) {
    animation->FallAnim();
    animation->Blink(kFallBlink);
  }
  ChangeCharacterIfPlayerControl();
  InvokeCallback(kFallDuration, [this] { EndFall(); });
}

void BaseCharacter::EndStumble() {
  _isStumbling = false;
  EnableComputerControlUnlessHuman();
}

void BaseCharacter::EndFall() {
  _isFalling = false;
  EnableComputerControlUnlessHuman();
}

void BaseCharacter::EnableComputerControlUnlessHuman() {
  // Looked up when the stun ends, not when it began, so a character the human has left meanwhile
  // goes back to the computer, and one the human has taken stays with the human.
  if (IsControlledByHuman()) return;
  if (AutomaticController* controller = _automaticController.Get()) controller->SetEnabled(true);
}

bool BaseCharacter::IsControlledByHuman() const {
  const APlayer* player = TryGet<APlayer>(RegistryEntry::PLAYER);
  return player && player->Character() == this;
}

void BaseCharacter::ChangeCharacterIfPlayerControl() {
  if (!IsControlledByHuman()) return;
  InvokeCallback(kHandOverDelay, [this] {
    // The human may have changed character during the delay; control then stays where it is.
    // Passing this test also proves that the player is registered, which the unchecked lookup
    // below relies on.
    if (!IsControlledByHuman()) return;
    TeamManager* team = _teamManager.Get();
    if (!team) return;
    TryGet<APlayer>(RegistryEntry::PLAYER)->ChangeControlTo(team->ClosestCharacterToBall(this));
  });
}

// ---- Contacts ----

void BaseCharacter::InContactDetected(DetectionStates state, engine::physics::Collider& col, const std::string& id) {
  if (id == "Ball") {
    BallContact(state, col);
  } else if (id == "Character") {
    CharacterContact(state, col);
  } else if (id == "Projectile") {
    ProjectileContact(state, col);
  }
}

void BaseCharacter::BallContact(DetectionStates state, engine::physics::Collider& col) {
  if (CantGetBall()) return;
  const engine::physics::Rigidbody* body = col.attachedRigidbody();
  // The ball's script is looked up on the object of the collider's rigid body, so a collider on a
  // child object works too.
  BallScript* ball = body ? body->gameObject().GetComponent<BallScript>() : nullptr;
  if (!ball) return;
  BaseCharacter* holder = ball->currentCharacter();
  if (holder && holder->teamManager() == teamManager()) return;
  // Only the first touch counts; Stay and Exit contacts neither catch nor knock.
  if (state != DetectionStates::Enter) return;
  if (holder) {
    const StatusAlteration* status = holder->statusAlteration();
    if (status && status->isDashing) return;  // a dashing holder keeps the ball
    // The holder is knocked before CatchBy hands the ball over. A free ball skips this block and
    // is caught directly.
    if (_isTackling) {
      holder->Fall(KnockCause::Tackle);
    } else {
      holder->Stumble(KnockCause::Contact);
    }
  }
  ball->CatchBy(this);
}

void BaseCharacter::CharacterContact(DetectionStates state, engine::physics::Collider& col) {
  // Skips the character's own colliders, which share its rigid body.
  if (col.attachedRigidbody() == _rigidbody.Get() || IsIncapacitated()) return;
  BaseCharacter* other = col.gameObject().GetComponent<BaseCharacter>();
  if (!other || other->teamManager() == teamManager()) return;
  if (state != DetectionStates::Enter) return;
  TeamManager* team = _teamManager.Get();
  const StatusAlteration* status = _statusAlteration.Get();
  // A tackle or a dash fells any opponent, with or without the ball. When both are active the
  // cause is Tackle; a dash alone gives Spell, yet both are reported to the team as a Tackle
  // action.
  if (_isTackling || (status && status->isDashing)) {
    if (team) team->MakeSoccerAction(SoccerAction::Tackle);
    other->Fall(_isTackling ? KnockCause::Tackle : KnockCause::Spell);
  } else if (other->HasBall()) {
    if (team) team->MakeSoccerAction(SoccerAction::Contact);
    other->Stumble(KnockCause::Contact);
  }
}

void BaseCharacter::ProjectileContact(DetectionStates state, engine::physics::Collider& col) {
  if (col.attachedRigidbody() == _rigidbody.Get() || IsIncapacitated()) return;
  const ProjectileID* projectile = col.gameObject().GetComponent<ProjectileID>();
  // Projectiles of the own side pass without effect. A character without a team has the side
  // Default here.
  if (!projectile || projectile->teamSide == teamSide()) return;
  if (state == DetectionStates::Enter) Fall(KnockCause::Spell);
}

// ---- Celebrations and resets ----

void BaseCharacter::WinCelebration() {
  const TeamManager* team = _teamManager.Get();
  // Winners face the opponents' goal. This comes before the animation check, so a character
  // without an animation still turns.
  FaceGoalOf(team ? team->adversaryTeam.Get() : nullptr);
  CharacterAnimation* animation = _characterAnimation.Get();
  if (!animation) return;
  // The last character recorded by the ball gets the special celebration and the others the common
  // one.
  if (Ball()->lastCharacter() == this) {
    animation->CelebrationAnim();
  } else {
    animation->WinAnim();
  }
}

void BaseCharacter::LooseCelebration() {
  if (CharacterAnimation* animation = _characterAnimation.Get()) animation->LooseAnim();
  // Losers face their own side's goal.
  FaceGoalOf(_teamManager.Get());
}

void BaseCharacter::Idle() {
  SetIsMoving(false);
  if (CharacterAnimation* animation = _characterAnimation.Get()) animation->IdleEngagementAnim();
}

void BaseCharacter::PushBallForward() {
  if (_hasBall) Ball()->SetPush();
}

// ---- Speed ----

void BaseCharacter::BoostSpeed(bool boost) {
  if (boost) {
    // Boosts multiply the present speed, so they stack: two of 1.25 give 1.5625 times the start.
    // Switching off does not divide; it returns to the team's speed without the ball and so clears
    // every boost, including those from AddBoostSpeed.
    _currentSpeed *= kBoostFactor;
  } else {
    _currentSpeed = TeamSpeed(false);
  }
}

void BaseCharacter::AddBoostSpeed(bool boost, float multiplierAmount) {
  if (boost) {
    _currentSpeed *= multiplierAmount;
  } else {
    // multiplierAmount is ignored here, because the speed is reset and not divided back.
    _currentSpeed = TeamSpeed(false);
  }
}

// ---- Power entry points ----

void BaseCharacter::Jump() {
  if (CharacterAnimation* animation = _characterAnimation.Get()) animation->JumpAnim();
}
void BaseCharacter::CastSpell() {
  if (CharacterAnimation* animation = _characterAnimation.Get()) animation->CastSpellAnim();
}
void BaseCharacter::CastProjectile() {
  if (CharacterAnimation* animation = _characterAnimation.Get()) animation->CastProjectileAnim();
}
void BaseCharacter::CastProximity() {
  if (CharacterAnimation* animation = _characterAnimation.Get()) animation->CastProximityAnim();
}
void BaseCharacter::PlayJutsuAnim(int jutsuNum) {
  if (CharacterAnimation* animation = _characterAnimation.Get()) animation->PlayJutsu(jutsuNum);
}

void BaseCharacter::CastSpell(const glm::vec3& combination) {
  AAbilityController* ability = _abilityController.Get();
  // Checked first, so a missing controller throws before the team's power charge is spent.
  if (!ability) throw engine::MissingObject("ability controller of " + name());
  ability->Cast(combination, this);
  if (TeamManager* team = _teamManager.Get()) team->SetPowerCharge(0.0f);
  if (CharacterAnimation* animation = _characterAnimation.Get()) animation->EndJutsu();
  // Puts the animation back on scaled time once the cast is done.
  UsingScaledTimeAnim(true);
  world().log().Debug("PowerCast");
}

void BaseCharacter::MeshActivation(bool activStatus) {
  if (CharacterAnimation* animation = _characterAnimation.Get()) animation->MeshActivation(activStatus);
}

void BaseCharacter::UsingScaledTimeAnim(bool use) {
  CharacterAnimation* animation = _characterAnimation.Get();
  if (!animation) return;
  if (use) {
    animation->ScaledTimeAnim();
  } else {
    animation->UnscaledTimeAnim();
  }
}

BallScript* BaseCharacter::Ball() const {
  BallScript* ball = game<AGame>()->ball.Get();
  // Throws instead of returning null, which is why callers use the result without a check.
  if (!ball) throw engine::MissingObject("ball of GAME");
  return ball;
}

}  // namespace Korvath
