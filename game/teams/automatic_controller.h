#pragma once
/// `AutomaticController`: the computer's brain for one field character, enabled whenever the
/// human does not steer that character. Its side's team state picks a movement target (a
/// scattered spot marker or the ball); what enters the character's "InRange" zone starts timed
/// action routines (pass, tackle, shoot); it acts only while the match is Playing.
///
/// Every physics step the character turns toward its target at its turning rate and runs along
/// its own facing (curved runs) until it is within 1 m; then it stands and faces the ball.
/// A routine draws a wait uniform in [1, 2] s when it starts and acts on the first frame (the
/// starting one included) at which both that wait and the side's matching cool-down are <= 0;
/// only one routine runs at a time, and every re-plan stops it.
///
/// Enabled: listens to TeamStateChanged and the "InRange" zone, re-plans from the current team
/// state, speed back to speedNormal. Disabled: stops listening and any routine, speed × 1.25.

#include <memory>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/routines/routine.h"
#include "game/core/enums.h"
#include "game/core/kx_behaviour.h"
#include "game/teams/detection_event.h"

namespace Korvath {

class BaseCharacter;
class TeamManager;

class AutomaticController : public KXBehaviour {
 public:
  /// The character stands once this close to its target (metres).
  static constexpr float kArrivalDistance = 1.0f;
  /// `_offsetPosition`: radius of the random scatter around a spot's home (metres).
  static constexpr float _offsetPosition = 5.0f;
  /// Bounds of a routine's random wait (seconds, inclusive).
  static constexpr float kRoutineWaitMin = 1.0f;
  static constexpr float kRoutineWaitMax = 2.0f;

  /// The action routines.
  enum class RoutineKind { None, Pass, Tackle, Shoot };

  AutomaticController() = default;

  /// The character it drives (scene reference, set by the character builder).
  void SetCharacter(BaseCharacter* character);
  BaseCharacter* character() const;

  /// Stores the role's two spot markers and remembers where they stand now as their homes.
  void AssignPosition(engine::GameObject* defenseTarget, engine::GameObject* attackTarget);
  /// Re-plans from `state` (stops any routine first): Default stands; Attack runs to the
  /// scattered attack spot (and starts the pass routine when holding the ball); Defense runs at
  /// the ball when this character is its side's ClosestToBall, else to the scattered defence
  /// spot; Recuperation runs at the ball after scattering the defence spot.
  void SetTarget(TeamState state);
  /// Listener of the "InRange" zone (Playing only): "Ball", "Goal" and "Character".
  void InRangeDetectedIA(DetectionStates state, engine::physics::Collider& col, const std::string& id);
  /// Stops the running routine, if any.
  void StopIA();

  // ---- Read-outs ----
  bool targetReached() const { return _targetReached; }
  /// What the character runs to: a spot marker or the ball's object (null when none).
  engine::GameObject* currentTarget() const { return _currentTargetTransform.Get(); }
  /// The routine in progress (None when none runs).
  RoutineKind runningRoutine() const;
  engine::GameObject* attackSpot() const { return _attackSpot.Get(); }
  engine::GameObject* defenseSpot() const { return _defenseSpot.Get(); }
  const glm::vec3& attackSpotOriginalPosition() const { return _attackSpotOriginalPosition; }
  const glm::vec3& defenseSpotOriginalPosition() const { return _defenseSpotOriginalPosition; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  /// Moves `marker` to `home` plus a point uniform over the scatter disc; the target is no
  /// longer reached.
  void Scatter(engine::GameObject& marker, const glm::vec3& home);
  void TargetBall();
  /// Starts routine `kind` unless one runs and `forceChange` is false.
  void ChangeRoutineIA(RoutineKind kind, bool forceChange);
  engine::Routine ActionRoutine(RoutineKind kind);
  bool IsPlaying() const;
  TeamManager* Team() const;

  engine::Ref<BaseCharacter> _character;
  engine::Ref<engine::GameObject> _attackSpot;
  engine::Ref<engine::GameObject> _defenseSpot;
  glm::vec3 _attackSpotOriginalPosition{0.0f};
  glm::vec3 _defenseSpotOriginalPosition{0.0f};
  bool _targetReached = false;
  engine::Ref<engine::GameObject> _currentTargetTransform;
  std::optional<engine::RoutineHandle> _routineIA;
  RoutineKind _routineKind = RoutineKind::None;

  engine::Ref<TeamManager> _listenedTeam;
  std::shared_ptr<DetectionEvent> _rangeEvent;
};

}  // namespace Korvath
