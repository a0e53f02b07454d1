/*
 * Switches the ball between held and free by changing possession, parent and physics together.
 * GetBy and Release are the two switches; catches, passes, shots and kick-off placement are built
 * on them. SetParent, which both use, kills the ball's tweens, so an operation that switches must
 * start its own tweens afterwards. The current and last holder, kept by ChangePossession, then
 * decide the team side, the pass camera and the character framed after a goal.
 */
#include "game/match/ball_script.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/trail_renderer.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "game/common/kvo_helper.h"
#include "game/core/a_game.h"
#include "game/core/a_match_manager.h"
#include "game/core/a_player.h"
#include "game/player/cam.h"
#include "game/player/slow_motion_manager.h"
#include "game/teams/base_character.h"

namespace Korvath {

namespace tw = engine::tween;

engine::physics::Rigidbody* BallScript::rigidbody() const { return _rigidbody.Get(); }
void BallScript::SetRigidbody(engine::physics::Rigidbody* body) { _rigidbody = body; }
engine::physics::Collider* BallScript::physicCollider() const { return _physicCollider.Get(); }
void BallScript::SetPhysicCollider(engine::physics::Collider* collider) { _physicCollider = collider; }
engine::render::TrailRenderer* BallScript::trailRenderer() const { return _trailRenderer.Get(); }
void BallScript::SetTrailRenderer(engine::render::TrailRenderer* trail) { _trailRenderer = trail; }
engine::GameObject* BallScript::ballContainerGlobal() const { return _ballContainerGlobal.Get(); }
void BallScript::SetBallContainerGlobal(engine::GameObject* spot) { _ballContainerGlobal = spot; }
BaseCharacter* BallScript::currentCharacter() const { return _currentCharacter.Get(); }
BaseCharacter* BallScript::lastCharacter() const { return _lastCharacter.Get(); }

void BallScript::Awake() {
  KXBehaviour::Awake();
  KvoHelper::KvoGetComponent(*this, _rigidbody);
}

TeamSide BallScript::GetTeamSide() const {
  BaseCharacter* holder = currentCharacter();
  return holder ? holder->teamSide() : TeamSide::Default;
}

void BallScript::ChangePossession(BaseCharacter* newCharacter) {
  BaseCharacter* old = currentCharacter();
  if (old) old->SetHasBall(false);
  // The last holder is overwritten even when the ball was free. A pass from A to B makes two
  // changes: on release the last holder becomes A, and on B's catch it becomes null, because
  // nobody held the ball in between.
  _lastCharacter = old;
  _currentCharacter = newCharacter;
  if (newCharacter) {
    newCharacter->SetHasBall(true);
    ChangeCam("PlayerCam");
  }
  // Raised last, so listeners already find the new holder and its HasBall flag in place.
  if (MatchManager().matchState() == MatchState::Playing) BallPossessionChanged.Raise(GetTeamSide());
}

// Tweens started under the old parent would go on moving the ball after the switch, so they end
// here. A new glide, hop or spin has to be started after this call, or it is killed with the rest.
void BallScript::SetParent(engine::Transform* obj) {
  gameObject().SetParent(obj ? &obj->gameObject() : nullptr, true);
  world().Get<tw::TweenManager>().Kill(gameObject());
}

void BallScript::BallPhysic(bool isPhysic) {
  engine::physics::Rigidbody* body = rigidbody();
  if (!body) throw engine::MissingObject("rigid body of ball " + name());
  // Read before SetKinematic changes it. Only a change from held to free clears the motion; a ball
  // that was already free keeps its velocity.
  const bool wasHeld = body->isKinematic();
  body->SetUseGravity(isPhysic);
  body->SetKinematic(!isPhysic);
  if (isPhysic && wasHeld) {
    // A held ball is at rest in its holder's hands: it leaves them without the motion it had
    // before it was caught.
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
  if (engine::physics::Collider* solid = physicCollider()) solid->SetEnabled(isPhysic);
  if (engine::render::TrailRenderer* trail = trailRenderer()) trail->SetEnabled(isPhysic);
}

// Possession changes first, which puts the former holder in _lastCharacter, where
// CheckIfPlayerCameraPass looks for the passer. Releasing a ball that nobody holds leaves both
// holders null.
void BallScript::Release() {
  ChangePossession(nullptr);
  SetParent(&Game().transform());
  BallPhysic(true);
}

engine::Transform& BallScript::ContainerOf(const BaseCharacter* character) {
  if (!character) throw engine::MissingObject("character to hold the ball");
  engine::GameObject* container = character->ballContainer();
  if (!container) throw engine::MissingObject("ball container of " + character->name());
  return container->transform();
}

void BallScript::GetBy(BaseCharacter& character) {
  engine::Transform& container = ContainerOf(&character);
  ChangePossession(&character);
  SetParent(&container);
  BallPhysic(false);
}

void BallScript::CatchBy(BaseCharacter* newCharacterWithBall) {
  // Called for its checks alone: a null character must throw here, before the pointer is
  // dereferenced and before possession changes.
  ContainerOf(newCharacterWithBall);
  BaseCharacter& catcher = *newCharacterWithBall;
  GetBy(catcher);
  if (catcher.teamSide() == TeamSide::Player) player<APlayer>()->ChangeControlTo(&catcher);
  // GetBy kept the world pose, so the ball starts where it was caught. If that is (1, 0, 2) in the
  // container's space, this offset shrinks to zero in 0.3 seconds while the holder moves on.
  tw::DoLocalMove(transform(), glm::vec3(0.0f), kCatchGlideSeconds);
  tw::DoLocalRotate(transform(), glm::vec3(0.0f), kCatchGlideSeconds, tw::RotateMode::Fast);
}

void BallScript::SetShortPass(const glm::vec3& position) {
  Release();
  tw::DoJump(transform(), position, kShortPassHeight, 1, kShortPassSeconds);
  tw::DoLocalRotate(transform(), glm::vec3(180.0f, 0.0f, 0.0f), kShortPassSeconds, tw::RotateMode::Fast);
  CheckIfPlayerCameraPass();
}

void BallScript::SetLongPass(const glm::vec3& position) {
  Release();
  tw::DoJump(transform(), position, kLongPassHeight, 1, kLongPassSeconds);
  tw::DoLocalRotate(transform(), glm::vec3(360.0f, 0.0f, 0.0f), kLongPassSeconds, tw::RotateMode::Fast);
  if (engine::render::TrailRenderer* trail = trailRenderer()) trail->SetEnabled(true);
  CheckIfPlayerCameraPass();
}

void BallScript::CheckIfPlayerCameraPass() {
  BaseCharacter* passer = lastCharacter();
  if (passer && passer->teamSide() == TeamSide::Player) ChangeCam("BallCam");
}

void BallScript::SetShoot(const glm::vec3& direction, float force) {
  Release();
  // With direction (0, 0, 1) and force 20 the change is (0, 0.1, 1) × 20 = (0, 2, 20) m/s. The
  // direction is not normalised here, so its length scales the speed too. For a held ball, Release
  // has just zeroed the velocity, so no earlier motion is mixed in.
  rigidbody()->AddForce((direction + kShotLift) * force, engine::physics::ForceMode::VelocityChange);
}

void BallScript::SetPush() {
  engine::Transform& t = transform();
  t.SetLocalPosition(glm::vec3(0.0f));
  // Yoyo's second loop returns to where the first began, hence the ball is put on the container's
  // origin beforehand. The two legs take 0.5 seconds in all, so the 0.4 second spin ends shortly
  // before the ball is back.
  tw::DoLocalMove(t, kPushOffset, kPushLegSeconds).SetLoops(2, tw::LoopType::Yoyo);
  // The spin is added to the rotation the ball has when the tween starts (captured by the
  // getter, which the tween reads once at its start).
  tw::TweenManager& tweens = world().Get<tw::TweenManager>();
  // Setting the ball's object as target lets Kill(gameObject()) in SetParent and SetGoaled stop
  // this hand-made tween as well.
  tweens
      .To(
          [this] {
            _pushStartRotation = transform().localRotation();
            return 0.0f;
          },
          [this](float degrees) {
            // Multiplying on the right turns the ball about its own x axis, not its parent's. The
            // angle counts from 0 for each push, so 135 means 135 degrees past the captured
            // rotation.
            transform().SetLocalRotation(_pushStartRotation *
                                         glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f)));
          },
          kPushSpinDegrees, kPushSpinSeconds)
      .SetTarget(engine::Ref<engine::Object>(&gameObject()));
}

void BallScript::SetGoaled(TeamSide teamSide) {
  // Stops a pass still in the air from carrying the ball on after the goal.
  world().Get<tw::TweenManager>().Kill(gameObject());
  AMatchManager& match = MatchManager();
  match.GoaledBy(teamSide);
  // The state is read after GoaledBy because counting the goal can end the match, and the goal
  // camera is skipped then.
  if (match.matchState() != MatchState::End) {
    // A ball carried in by a character that caught it free has no previous holder: frame the
    // carrier then; with nobody at all the goal camera keeps its targets.
    BaseCharacter* framed = lastCharacter();
    if (!framed) framed = currentCharacter();
    Cam* cameras = cam<Cam>();
    if (framed) {
      cameras->ChangeCam("GoalCam", &framed->gameObject());
    } else {
      cameras->ChangeCam("GoalCam");
    }
  }
  StopSlowMotion();
}

void BallScript::ResetBall() {
  Release();
  // Must follow Release, which has just stored the former holder here.
  _lastCharacter = nullptr;
  engine::GameObject* spot = ballContainerGlobal();
  if (!spot) throw engine::MissingObject("kick-off spot of ball " + name());
  KvoHelper::CopyPositionAndRotation(transform(), spot->transform());
  // Release clears the motion of a held ball only; one reset in mid-flight would otherwise keep
  // its speed at the kick-off spot.
  rigidbody()->SetVelocity(glm::vec3(0.0f));
  rigidbody()->SetAngularVelocity(glm::vec3(0.0f));
}

void BallScript::PrepareBallEngagement(BaseCharacter* characterCenter) {
  // Checked before ResetBall, so that a bad character leaves the ball where it is.
  ContainerOf(characterCenter);
  ResetBall();
  GetBy(*characterCenter);
}

void BallScript::OnCollisionEnter(const engine::physics::Collision& /*collision*/) { StopSlowMotion(); }

AGame& BallScript::Game() const { return *game<AGame>(); }

AMatchManager& BallScript::MatchManager() const {
  AMatchManager* match = Game().matchManager.Get();
  if (!match) throw engine::MissingObject("matchManager of GAME");
  return *match;
}

void BallScript::ChangeCam(const char* id) const { cam<Cam>()->ChangeCam(id); }

void BallScript::StopSlowMotion() const {
  SlowMotionManager* slowMotion = SlowMotionManager::Instance(world());
  if (!slowMotion) throw engine::MissingObject("SlowMotionManager");
  slowMotion->StopSlowMotion();
}

}  // namespace Korvath
