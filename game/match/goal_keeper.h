#pragma once
/// `GoalKeeper`: slides toward its target point (a child of its goal's pivot, which the goal
/// keeps turned toward the ball) and faces the ball's ground point, every physics step. It makes
/// no decisions and stops shots only with its body, a kinematic body moved by position commands
/// (so it pushes the ball with the velocity of its slide).
///
/// Animation: the bool "IsMoving" follows every change of isMoving(); each physics step in
/// which it slides fires "Right" or "Left" by the sign of the slide's x in its own axes.

#include "engine/animation/animator.h"
#include "engine/core/ref.h"
#include "game/core/kx_behaviour.h"

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
namespace physics {
class Rigidbody;
}
}  // namespace engine

namespace Korvath {

class SetPlayerColors;

class GoalKeeper : public KXBehaviour {
 public:
  /// Animator parameter ids, computed once from the names.
  static constexpr int Right = engine::Animator::StringToHash("Right");
  static constexpr int Left = engine::Animator::StringToHash("Left");
  static constexpr int Moving = engine::Animator::StringToHash("IsMoving");

  // ---- Scene references and data (set by the scene builder before Awake) ----

  /// The point it follows (a child of its goal's pivot).
  engine::GameObject* target() const;
  void SetTarget(engine::GameObject* target);
  /// Its kinematic body; taken from this object on creation unless set.
  engine::physics::Rigidbody* rigidbody() const;
  void SetRigidbody(engine::physics::Rigidbody* body);
  /// Sliding speed, metres per second.
  float speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }
  /// It stops closer than this to its target, metres.
  float checkDistance() const { return _checkDistance; }
  void SetCheckDistance(float distance) { _checkDistance = distance; }
  engine::Animator* animator() const;
  void SetAnimator(engine::Animator* animator);
  /// Kit colour setter, read by its team manager.
  SetPlayerColors* colorSetter() const;
  void SetColorSetter(SetPlayerColors* setter);
  /// When false the keeper does nothing on physics steps (scene data, default true).
  bool canProtect() const { return _canProtect; }
  void SetCanProtect(bool canProtect) { _canProtect = canProtect; }
  /// Whether the latest physics step found it within checkDistance of its target.
  bool hasReachedDestination() const { return _hasReachedDestination; }

  bool isMoving() const { return _isMoving; }
  /// A different value is stored and written to the animator bool "IsMoving"; the same value
  /// does nothing. MissingObject without an animator when the value changes.
  void SetIsMoving(bool value);

  /// One sliding step along `direction` (target minus position): shortened to length 1 when
  /// longer (a shorter one slows the keeper as it nears the target), isMoving on, the body is
  /// moved by that × the fixed step × speed, and the slide is animated.
  void Move(const glm::vec3& direction);
  /// "Right" when `direction` in the keeper's own axes has x > 0, else "Left".
  void AnimateMovement(const glm::vec3& direction);
  /// hasReachedDestination = |direction|² < checkDistance².
  void CheckDistance(const glm::vec3& direction);
  /// isMoving off.
  void Stop();
  /// isMoving off and the keeper stands exactly on its target (a teleport).
  /// MissingObject without a target.
  void ResetGoalKeeper();

 protected:
  /// Base step; takes the body from this object unless it was set.
  void Awake() override;
  /// Follows the target and faces the ball (nothing when canProtect is false).
  void FixedUpdate() override;

 private:
  engine::GameObject& Target() const;

  engine::Ref<engine::GameObject> _target;
  engine::Ref<engine::physics::Rigidbody> _rigidbody;
  float _speed = 7.0f;
  float _checkDistance = 0.1f;
  engine::Ref<engine::Animator> _animator;
  engine::Ref<SetPlayerColors> _colorSetter;
  bool _canProtect = true;
  bool _isMoving = false;
  bool _hasReachedDestination = true;
};

}  // namespace Korvath
