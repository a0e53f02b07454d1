/*
 * Turns ball contacts inside a goal cage into goals and keeps the keeper's pivot aimed at the
 * ball. A report from the cage zone passes a tag filter, then a state filter, and only then
 * reaches the ball, whose SetGoaled call may end the match before it returns. Start has to find
 * the zone before a report can arrive, and OnDestroy undoes that subscription. ResetGoal turns the
 * same pivot as FixedUpdate, so its aim lasts only until the next physics step.
 */
#include "game/match/goal.h"

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/common/kvo_helper.h"
#include "game/core/a_game.h"
#include "game/core/a_match_manager.h"
#include "game/match/ball_script.h"
#include "game/match/goal_keeper.h"
#include "game/player/slow_motion_manager.h"
#include "game/teams/detector_brain.h"

namespace Korvath {

namespace {
constexpr const char* kCageZone = "InCage";
constexpr const char* kBallTag = "Ball";
}  // namespace

DetectorBrain* Goal::detectorBrain() const { return _detectorBrain.Get(); }
void Goal::SetDetectorBrain(DetectorBrain* brain) { _detectorBrain = brain; }
GoalKeeper* Goal::goalKeeper() const { return _goalKeeper.Get(); }
void Goal::SetGoalKeeper(GoalKeeper* keeper) { _goalKeeper = keeper; }
engine::GameObject* Goal::pivotGoalKeeperTarget() const { return _pivotGoalKeeperTarget.Get(); }
void Goal::SetPivotGoalKeeperTarget(engine::GameObject* pivot) { _pivotGoalKeeperTarget = pivot; }

void Goal::Start() {
  DetectorBrain* brain = detectorBrain();
  if (!brain) throw engine::MissingObject("detector brain of goal " + name());
  auto it = brain->Detections().find(kCageZone);
  if (it == brain->Detections().end()) throw engine::MissingKey(kCageZone, "detection zones of " + brain->name());
  _inCage = it->second;
  _inCage->Add(this, &Goal::InCageDetected);
}

void Goal::OnDestroy() {
  KXBehaviour::OnDestroy();
  // Null when Start did not run or threw before it found the zone; there is then nothing to
  // remove.
  if (_inCage) _inCage->Remove(this, &Goal::InCageDetected);
  _inCage.reset();
}

void Goal::FixedUpdate() {
  engine::GameObject* pivot = pivotGoalKeeperTarget();
  if (!pivot) throw engine::MissingObject("keeper pivot of goal " + name());
  AGame* g = game<AGame>();
  BallScript* ball = g->ball.Get();
  if (!ball) throw engine::MissingObject("ball of GAME");
  // The ball's height is left out, so a high ball does not lift the aim and the target point with
  // it.
  pivot->transform().LookAt(KvoHelper::WithoutY(ball->transform().position()));
}

void Goal::InCageDetected(DetectionStates state, engine::physics::Collider& col, const std::string& id) {
  if (id == kBallTag) OnGoalInRangeDetected(state, col);
}

void Goal::OnGoalInRangeDetected(DetectionStates state, engine::physics::Collider& col) {
  // Only the moment of entry counts: a ball lying in the cage does not score again by staying or
  // leaving.
  if (state != DetectionStates::Enter) return;
  AGame* g = game<AGame>();
  AMatchManager* match = g->matchManager.Get();
  if (!match) throw engine::MissingObject("matchManager of GAME");
  // MatchManager::GoaledBy moves the match to Goal, so a ball that enters again before play
  // resumes is not counted twice.
  if (match->matchState() != MatchState::Playing) return;

  // The ball is looked up on the body's object, since the collider itself may sit on a child of
  // it. A collider without a body ends in the throw below.
  engine::physics::Rigidbody* body = col.attachedRigidbody();
  BallScript* ball = body ? body->gameObject().GetComponent<BallScript>() : nullptr;
  if (!ball) throw engine::MissingObject("ball on the body of " + col.name() + " in the cage of " + name());
  // Passes the side that defends this cage, not the scorer. The match state is read again
  // afterwards because this call can change it.
  ball->SetGoaled(teamSide);
  // A goal that ended the match goes straight to the result: no goal slow motion.
  if (match->matchState() == MatchState::End) return;
  SlowMotionManager* slowMotion = SlowMotionManager::Instance(world());
  if (!slowMotion) throw engine::MissingObject("SlowMotionManager");
  slowMotion->SlowMotion(kGoalSlowMotionIntensity, kGoalSlowMotionSeconds);
}

void Goal::ResetGoal() {
  engine::GameObject* pivot = pivotGoalKeeperTarget();
  if (!pivot) throw engine::MissingObject("keeper pivot of goal " + name());
  GoalKeeper* keeper = goalKeeper();
  if (!keeper) throw engine::MissingObject("keeper of goal " + name());
  // The pivot turns first because the keeper's target is its child and moves with it; in the other
  // order the keeper would stand at the old target point.
  pivot->transform().LookAt(glm::vec3(0.0f));
  keeper->ResetGoalKeeper();
}

}  // namespace Korvath
