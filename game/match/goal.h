#pragma once
/// `Goal`: one side's goal cage. It belongs to the side that defends it (`teamSide`); a ball
/// entering its "InCage" zone while the match is Playing is a goal against that side: the ball
/// reports it (BallScript::SetGoaled) and, unless that goal ended the match, the goal starts its
/// slow motion (0.5 for 3 s of real time). Every physics step it turns its keeper pivot toward
/// the ball's ground point, which swings the keeper's target point along an arc in front of
/// the goal line.
///
/// The goal's own object carries the tag "Goal" (a character's "InRange" zone finds this
/// component on the collider's object); the cage zone sits under `_detectorBrain`.

#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "game/core/enums.h"
#include "game/core/kx_behaviour.h"
#include "game/teams/detection_event.h"

namespace engine {
class GameObject;
namespace physics {
class Collider;
}
}  // namespace engine

namespace Korvath {

class DetectorBrain;
class GoalKeeper;

class Goal : public KXBehaviour {
 public:
  /// The goal's slow motion: time scale and real seconds.
  static constexpr float kGoalSlowMotionIntensity = 0.5f;
  static constexpr float kGoalSlowMotionSeconds = 3.0f;

  /// The side that defends this goal (scene data). A goal here counts for the other side.
  TeamSide teamSide = TeamSide::Default;

  // ---- Scene references (set by the scene builder before Awake) ----

  /// The brain holding the "InCage" zone.
  DetectorBrain* detectorBrain() const;
  void SetDetectorBrain(DetectorBrain* brain);
  /// This goal's keeper (the team manager colours it).
  GoalKeeper* goalKeeper() const;
  void SetGoalKeeper(GoalKeeper* keeper);
  /// The pivot that turns toward the ball; the keeper's target point is its child.
  engine::GameObject* pivotGoalKeeperTarget() const;
  void SetPivotGoalKeeperTarget(engine::GameObject* pivot);

  /// Listener of the "InCage" zone: a "Ball" report goes to OnGoalInRangeDetected; any other
  /// tag is ignored.
  void InCageDetected(DetectionStates state, engine::physics::Collider& col, const std::string& id);
  /// Goal detection: acts only on Enter while the match is Playing. MissingObject when `col`
  /// is not attached to a body carrying the ball.
  void OnGoalInRangeDetected(DetectionStates state, engine::physics::Collider& col);
  /// Pivot faces the world origin, then the keeper stands exactly on its target, still.
  /// MissingObject without a pivot or keeper.
  void ResetGoal();

 protected:
  /// Subscribes to the "InCage" zone of `_detectorBrain` (MissingObject without a brain,
  /// MissingKey without the zone).
  void Start() override;
  /// Turns the pivot toward the ball's ground point.
  void FixedUpdate() override;
  /// Base step, then unsubscribes.
  void OnDestroy() override;

 private:
  engine::Ref<DetectorBrain> _detectorBrain;
  engine::Ref<GoalKeeper> _goalKeeper;
  engine::Ref<engine::GameObject> _pivotGoalKeeperTarget;
  /// The cage zone's event, kept shared so unsubscribing is safe whatever is destroyed first.
  std::shared_ptr<DetectionEvent> _inCage;
};

}  // namespace Korvath
