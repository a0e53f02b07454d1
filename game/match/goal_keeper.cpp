/*
 * Slides a keeper toward its target point and turns it to face the ball, one physics step at a
 * time. Each step measures the gap to the target, lets CheckDistance decide whether that counts as
 * arrived, then stops or moves, and sets the facing last in both cases. The animator's bool is
 * written on changes only, while a direction trigger fires on every sliding step. ResetGoalKeeper
 * bypasses this path and places the keeper at once.
 */
#include "game/match/goal_keeper.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"
#include "game/common/kvo_helper.h"
#include "game/core/a_game.h"
#include "game/match/ball_script.h"
#include "game/teams/set_player_colors.h"

namespace Korvath {

engine::GameObject* GoalKeeper::target() const { return _target.Get(); }
void GoalKeeper::SetTarget(engine::GameObject* target) { _target = target; }
engine::physics::Rigidbody* GoalKeeper::rigidbody() const { return _rigidbody.Get(); }
void GoalKeeper::SetRigidbody(engine::physics::Rigidbody* body) { _rigidbody = body; }
engine::Animator* GoalKeeper::animator() const { return _animator.Get(); }
void GoalKeeper::SetAnimator(engine::Animator* animator) { _animator = animator; }
SetPlayerColors* GoalKeeper::colorSetter() const { return _colorSetter.Get(); }
void GoalKeeper::SetColorSetter(SetPlayerColors* setter) { _colorSetter = setter; }

void GoalKeeper::Awake() {
  KXBehaviour::Awake();
  KvoHelper::KvoGetComponent(*this, _rigidbody);
}

engine::GameObject& GoalKeeper::Target() const {
  engine::GameObject* t = target();
  if (!t) throw engine::MissingObject("target of keeper " + name());
  return *t;
}

void GoalKeeper::SetIsMoving(bool value) {
  if (value == _isMoving) return;
  engine::Animator* anim = animator();
  if (!anim) throw engine::MissingObject("animator of keeper " + name());
  // Stored only after the animator check, so after a throw the old value remains and the next call
  // tries again.
  _isMoving = value;
  anim->SetBool(Moving, value);
}

void GoalKeeper::FixedUpdate() {
  if (!_canProtect) return;
  // The gap is measured in three dimensions, so a difference in height also counts as distance to
  // cover.
  const glm::vec3 d = Target().transform().position() - transform().position();
  CheckDistance(d);
  if (_hasReachedDestination) {
    SetIsMoving(false);
  } else {
    Move(d);
  }

  AGame* g = game<AGame>();
  BallScript* ball = g->ball.Get();
  if (!ball) throw engine::MissingObject("ball of GAME");
  const glm::vec3 look = KvoHelper::WithoutY(ball->transform().position()) - transform().position();
  // A keeper exactly on the ball's ground point has no direction to look in, so it keeps its
  // rotation.
  if (glm::dot(look, look) > 0.0f) rigidbody()->MoveRotation(engine::Transform::LookRotation(look));
}

void GoalKeeper::Move(const glm::vec3& direction) {
  const float lengthSquared = glm::dot(direction, direction);
  // At the default speed of 7, a gap of 4 m is cut to length 1 and gives 7 m/s, while a gap of 0.5
  // m stays as it is and gives 3.5 m/s.
  const glm::vec3 v = lengthSquared > 1.0f ? direction / std::sqrt(lengthSquared) : direction;
  SetIsMoving(true);
  engine::physics::Rigidbody* body = rigidbody();
  if (!body) throw engine::MissingObject("rigid body of keeper " + name());
  body->MovePosition(transform().position() + v * world().time().fixedDeltaTime() * _speed);
  AnimateMovement(v);
}

void GoalKeeper::AnimateMovement(const glm::vec3& direction) {
  engine::Animator* anim = animator();
  if (!anim) throw engine::MissingObject("animator of keeper " + name());
  // The keeper's own axes are needed because keepers facing opposite ways see the same world
  // direction as right and left.
  const glm::vec3 local = transform().InverseTransformDirection(direction);
  anim->SetTrigger(local.x > 0.0f ? Right : Left);
}

void GoalKeeper::CheckDistance(const glm::vec3& direction) {
  // Compares squares to save a root: with the default 0.1, a gap of 0.08 gives 0.0064 < 0.01 and
  // counts as reached. The test is strict, so a _checkDistance of 0 is never reached.
  _hasReachedDestination = glm::dot(direction, direction) < _checkDistance * _checkDistance;
}

void GoalKeeper::Stop() { SetIsMoving(false); }

void GoalKeeper::ResetGoalKeeper() {
  SetIsMoving(false);
  // _hasReachedDestination is left as it was; the next physics step that runs works it out again.
  transform().SetPosition(Target().transform().position());
}

}  // namespace Korvath
