#pragma once
/// `BallScript`: the one ball of the match (the `ball` of the registry's GAME). It keeps the
/// bookkeeping of possession (the holder now and the one before), raises the possession event
/// that each team manager follows, moves the cameras to follow play and carries out passes,
/// shots, dribble pushes, goals and kick-off placement.
///
/// The ball is in one of two modes:
/// - held: a child of its holder's ball container; kinematic body without gravity, solid
///   collider and trail off; it moves with the holder;
/// - free: a child of the game's root object (GAME's transform); dynamic body with gravity,
///   solid collider and trail on. Passes carry it along a jump tween; shots give it a velocity
///   and let physics fly it.
///
/// The ball never decides who catches it: a character's contact zone sees it and the character
/// applies its catching rule, then calls CatchBy. The trigger sphere tagged "Ball" that the
/// zones see sits on the ball's own object (with this component and the body) and stays on in
/// both modes, so a held ball can be won by touch and is seen by a cage.
///
/// Collaborators reached through the registry: GAME (its matchManager for the match state and
/// the goal report, its transform as the free ball's parent), PLAYER (control goes to a human
/// side's catcher), CAM ("PlayerCam", "BallCam", "GoalCam"), and the World's SlowMotionManager.
/// A missing one fails with MissingObject naming it at first use.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/events/event.h"
#include "game/core/enums.h"
#include "game/core/kx_behaviour.h"

namespace engine {
class GameObject;
class Transform;
namespace physics {
class Collider;
class Rigidbody;
struct Collision;
}  // namespace physics
namespace render {
class TrailRenderer;
}
}  // namespace engine

namespace Korvath {

class AGame;
class AMatchManager;
class BaseCharacter;

class BallScript : public KXBehaviour {
 public:
  /// Dribble push: out to this local offset and back, each way in kPushLegSeconds.
  static constexpr glm::vec3 kPushOffset{0.0f, 0.0f, 2.0f};
  static constexpr float kPushLegSeconds = 0.25f;
  /// Dribble spin: this many degrees about the ball's own x axis over kPushSpinSeconds.
  static constexpr float kPushSpinDegrees = 135.0f;
  static constexpr float kPushSpinSeconds = 0.4f;
  /// A caught ball glides into its container over this many seconds.
  static constexpr float kCatchGlideSeconds = 0.3f;
  /// Short pass: one hop this high, this long; long pass likewise.
  static constexpr float kShortPassHeight = 5.0f;
  static constexpr float kShortPassSeconds = 0.5f;
  static constexpr float kLongPassHeight = 10.0f;
  static constexpr float kLongPassSeconds = 1.0f;
  /// Added to a shot's direction before it is scaled by the force: a slight upward angle.
  static constexpr glm::vec3 kShotLift{0.0f, 0.1f, 0.0f};

  /// Raised on changes of possession while the match is Playing, with the side that has the
  /// ball now (Default when it became free). Never raised in any other match state.
  engine::Event<TeamSide> BallPossessionChanged{"BallPossessionChanged"};

  // ---- Scene references (set by the scene builder before Awake) ----

  engine::physics::Rigidbody* rigidbody() const;
  void SetRigidbody(engine::physics::Rigidbody* body);
  /// The solid collider, enabled only while the ball is free.
  engine::physics::Collider* physicCollider() const;
  void SetPhysicCollider(engine::physics::Collider* collider);
  /// Drawn only while the ball is free.
  engine::render::TrailRenderer* trailRenderer() const;
  void SetTrailRenderer(engine::render::TrailRenderer* trail);
  /// The kick-off spot: ResetBall puts the ball on its world position and rotation.
  engine::GameObject* ballContainerGlobal() const;
  void SetBallContainerGlobal(engine::GameObject* spot);

  // ---- Possession ----

  /// The holder; null while the ball is free (or once the holder is destroyed).
  BaseCharacter* currentCharacter() const;
  /// The holder before the latest change of possession (the passer or shooter while the ball
  /// flies); null after ResetBall.
  BaseCharacter* lastCharacter() const;
  /// The holder's team side, or Default while the ball is free.
  TeamSide GetTeamSide() const;

  /// Possession bookkeeping: the old holder loses HasBall, becomes the last holder; the new
  /// one (if any) gains HasBall and the camera goes to "PlayerCam"; then, only while Playing,
  /// BallPossessionChanged(GetTeamSide()).
  void ChangePossession(BaseCharacter* newCharacter);
  /// Re-parents the ball under `obj` (null: top level) keeping its world pose, then kills every
  /// tween running on the ball.
  void SetParent(engine::Transform* obj);

  // ---- Operations called by characters, goals and the match manager ----

  /// `newCharacterWithBall` takes the ball: it is attached to its container (any pass arc
  /// stops), control goes to it when it plays for the Player side, and the ball glides to the
  /// container's origin over kCatchGlideSeconds. MissingObject for a null character or one
  /// without a ball container (nothing changes then).
  void CatchBy(BaseCharacter* newCharacterWithBall);
  /// Short lob to world `position` (targets at most 10 units away): the ball is released and
  /// hops there (kShortPassHeight, kShortPassSeconds) spinning to (180, 0, 0) local Euler angles.
  void SetShortPass(const glm::vec3& position);
  /// Long lob (kLongPassHeight, kLongPassSeconds), spinning to (360, 0, 0), trail on.
  void SetLongPass(const glm::vec3& position);
  /// "BallCam" when the last holder (the passer, after a release) plays for the Player side.
  void CheckIfPlayerCameraPass();
  /// Shot: the ball is released and its velocity changes at once by
  /// (`direction` + kShotLift) × `force` (m/s, mass ignored).
  void SetShoot(const glm::vec3& direction, float force);
  /// Dribble touch of a held ball: out to kPushOffset and back (local position), and a
  /// kPushSpinDegrees turn about its own x axis added to its rotation. The ball stays held.
  void SetPush();
  /// A goal against `teamSide` (the side defending the cage the ball entered): tweens stop,
  /// the match manager counts it (GoaledBy), then, unless that ended the match, the camera goes
  /// to "GoalCam" on the last holder (the current holder when there is none; with neither its
  /// targets stay as they are); last, any slow motion stops.
  void SetGoaled(TeamSide teamSide);
  /// Back to the kick-off spot, free, at rest, with no last holder.
  void ResetBall();
  /// ResetBall, then `characterCenter` holds the ball (no glide, no change of control).
  /// MissingObject for a null character or one without a ball container.
  void PrepareBallEngagement(BaseCharacter* characterCenter);

 protected:
  /// Base step; takes the body from this object unless it was set.
  void Awake() override;
  /// Any collision of the ball's body stops slow motion (a shot in slow motion returns to
  /// normal speed at its first bounce).
  void OnCollisionEnter(const engine::physics::Collision& collision) override;

 private:
  /// Gravity and the solid collider and trail follow `isPhysic`; kinematic is its opposite.
  void BallPhysic(bool isPhysic);
  /// Nobody holds the ball: possession to none, parent to GAME's transform, physics on.
  void Release();
  /// `character` holds the ball: possession, parent to its container, physics off.
  void GetBy(BaseCharacter& character);
  /// The container of `character`; MissingObject for a null character or no container.
  static engine::Transform& ContainerOf(const BaseCharacter* character);

  AGame& Game() const;
  AMatchManager& MatchManager() const;
  void ChangeCam(const char* id) const;
  void StopSlowMotion() const;

  engine::Ref<engine::physics::Rigidbody> _rigidbody;
  engine::Ref<engine::physics::Collider> _physicCollider;
  engine::Ref<engine::render::TrailRenderer> _trailRenderer;
  engine::Ref<engine::GameObject> _ballContainerGlobal;
  engine::Ref<BaseCharacter> _currentCharacter;
  engine::Ref<BaseCharacter> _lastCharacter;
  /// Rotation when the running dribble spin started (the spin is added to it).
  glm::quat _pushStartRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Korvath
