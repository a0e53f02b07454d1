/*
 * Steers one character in two layers: a movement target followed in the physics step, and one
 * timed action routine started by zone contacts or by gaining the attack state with the ball.
 * SetTarget is the common re-plan: it stops the routine, then picks the target from the team
 * state. It runs on enabling, on each team state change and when a ball not held by the own side
 * leaves the zone. Both layers check that the match is playing, and the routine ends by calling
 * the character's Pass, Tackle or Shoot.
 */
#include "game/teams/automatic_controller.h"

#include <glm/geometric.hpp>

#include <string_view>

#include "engine/core/error.h"
#include "engine/core/world.h"
#include "game/core/a_game.h"
#include "game/core/a_match_manager.h"
#include "game/match/ball_script.h"
#include "game/match/goal.h"
#include "game/teams/base_character.h"
#include "game/teams/detector_brain.h"
#include "game/teams/team_manager.h"

namespace Korvath {

using namespace std::string_view_literals;

void AutomaticController::SetCharacter(BaseCharacter* character) { _character = character; }
BaseCharacter* AutomaticController::character() const { return _character.Get(); }
TeamManager* AutomaticController::Team() const {
  const BaseCharacter* c = _character.Get();
  return c ? c->teamManager() : nullptr;
}

// The markers' present positions become the homes that Scatter starts from, so they must stand at
// their proper places when this is called.
void AutomaticController::AssignPosition(engine::GameObject* defenseTarget, engine::GameObject* attackTarget) {
  if (!defenseTarget || !attackTarget) throw engine::MissingObject("spot markers given to " + name());
  _defenseSpot = defenseTarget;
  _attackSpot = attackTarget;
  _defenseSpotOriginalPosition = defenseTarget->transform().position();
  _attackSpotOriginalPosition = attackTarget->transform().position();
}

// ---- Enabling ----

void AutomaticController::OnEnable() {
  BaseCharacter* c = _character.Get();
  TeamManager* team = Team();
  if (!c || !team) throw engine::MissingObject("character and team of " + name());
  // Remembered so that OnDisable unsubscribes from this very team, whatever team the character has
  // by then.
  _listenedTeam = team;
  team->TeamStateChanged.Add(this, &AutomaticController::SetTarget);
  DetectorBrain* brain = c->detectorBrain();
  if (!brain) throw engine::MissingObject("detector brain of " + name());
  brain->Detection("InRange");  // MissingKey when no zone registered it
  // The shared pointer keeps the event alive until OnDisable has removed the listener, even if the
  // brain goes first.
  _rangeEvent = brain->Detections().at("InRange");
  _rangeEvent->Add(this, &AutomaticController::InRangeDetectedIA);
  SetTarget(team->teamState());
  // Resets the speed to the team's speed without the ball, which also undoes the factor OnDisable
  // applied; repeated switching therefore does not pile it up.
  c->BoostSpeed(false);
}

void AutomaticController::OnDisable() {
  if (TeamManager* team = _listenedTeam.Get()) team->TeamStateChanged.Remove(this, &AutomaticController::SetTarget);
  if (_rangeEvent) _rangeEvent->Remove(this, &AutomaticController::InRangeDetectedIA);
  StopIA();
  if (BaseCharacter* c = _character.Get()) c->SetCurrentSpeed(c->CurrentSpeed() * BaseCharacter::kBoostFactor);
}

// ---- Targets ----

void AutomaticController::Scatter(engine::GameObject& marker, const glm::vec3& home) {
  // Offsets are taken from the home, not from the marker's present place, so repeated plans never
  // drift. A drawn point (0.6, -0.8) becomes (3, -4): the marker stands 3 m along x and -4 m along
  // z from home, at the home's height.
  const glm::vec2 offset = world().random().InsideUnitCircle() * _offsetPosition;
  marker.transform().SetPosition(home + glm::vec3(offset.x, 0.0f, offset.y));
  _targetReached = false;
}

void AutomaticController::TargetBall() {
  const AGame* game = this->game<AGame>();
  BallScript* ball = game->ball.Get();
  if (!ball) throw engine::MissingObject("ball of GAME");
  _currentTargetTransform = &ball->gameObject();
}

void AutomaticController::SetTarget(TeamState state) {
  StopIA();
  engine::GameObject* attack = _attackSpot.Get();
  engine::GameObject* defense = _defenseSpot.Get();
  switch (state) {
    case TeamState::Default:
      // The old target stays stored; the reached flag alone makes the character stand.
      _targetReached = true;
      return;
    case TeamState::Attack:
      if (!attack) throw engine::MissingObject("attack spot of " + name());
      Scatter(*attack, _attackSpotOriginalPosition);
      _currentTargetTransform = attack;
      if (_character && _character->HasBall()) ChangeRoutineIA(RoutineKind::Pass, false);
      return;
    case TeamState::Defense: {
      if (!defense) throw engine::MissingObject("defence spot of " + name());
      Scatter(*defense, _defenseSpotOriginalPosition);
      const TeamManager* team = Team();
      // The closest character is looked up only when planning. If another one gets closer later,
      // this target stays until the next plan.
      if (team && team->ClosestToBall() == _character.Get()) {
        TargetBall();
      } else {
        _currentTargetTransform = defense;
      }
      return;
    }
    case TeamState::Recuperation:
      if (!defense) throw engine::MissingObject("defence spot of " + name());
      // The marker is not the target here, but Scatter also clears _targetReached, without which
      // the character would not start running at the ball.
      Scatter(*defense, _defenseSpotOriginalPosition);
      TargetBall();
      return;
  }
  // Each known state returns inside the switch, so only a value outside the enumeration gets here.
  throw engine::ArgumentOutOfRange("state");
}

// ---- Physics step ----

bool AutomaticController::IsPlaying() const {
  const AGame* game = TryGet<AGame>(RegistryEntry::GAME);
  const AMatchManager* match = game ? game->matchManager.Get() : nullptr;
  return match && match->matchState() == MatchState::Playing;
}

void AutomaticController::FixedUpdate() {
  if (!IsPlaying()) {
    // Outside play a waiting action is dropped, not paused; it needs a new trigger once play
    // resumes.
    StopIA();
    return;
  }
  BaseCharacter* c = _character.Get();
  if (!c) return;
  if (_targetReached) {
    if (const BallScript* ball = game<AGame>()->ball.Get()) c->RotateTowardPosition(ball->transform().position());
    c->SetIsMoving(false);
    return;
  }
  const engine::GameObject* target = _currentTargetTransform.Get();
  if (!target) {
    _targetReached = true;
    return;
  }
  const glm::vec3 goal = target->transform().position();
  c->RotateTowardPosition(goal);
  // Moves along the facing, not straight at the goal, so the turning rate shapes the path.
  c->Move(c->transform().forward());
  // The distance includes height. Once set, the flag stays set even if the target moves away; a
  // new plan or a ball entering the zone clears it.
  if (glm::distance(c->transform().position(), goal) < kArrivalDistance) _targetReached = true;
}

// ---- Range contacts ----

void AutomaticController::InRangeDetectedIA(DetectionStates state, engine::physics::Collider& col,
                                            const std::string& id) {
  if (!IsPlaying()) return;
  const BaseCharacter* self = _character.Get();
  const TeamManager* team = Team();
  if (!self || !team) return;
  // Sizes first: called for every contact of the zone.
  const std::string_view tag = id;
  if (tag == "Ball"sv) {
    BallScript* ball = col.gameObject().GetComponent<BallScript>();
    if (!ball) {
      world().log().Warn("NotSupposedToHappen");
      return;
    }
    const BaseCharacter* holder = ball->currentCharacter();
    // A ball held by this character or a team mate is neither chased nor tackled for.
    if (holder && holder->teamManager() == team) return;
    switch (state) {
      case DetectionStates::Enter:
        // Entering redirects the run to the ball, then falls through so that a ball held by an
        // opponent starts a tackle at once. A free ball is only chased.
        _targetReached = false;
        _currentTargetTransform = &ball->gameObject();
        [[fallthrough]];
      case DetectionStates::Stay:
        // Stay contacts repeat, but without force they leave a running routine alone, so its wait
        // is not drawn again. Once it has ended, the next contact can start another.
        if (holder) ChangeRoutineIA(RoutineKind::Tackle, false);
        return;
      case DetectionStates::Exit:
        SetTarget(team->teamState());
        return;
      case DetectionStates::Default:
        return;
    }
  } else if (tag == "Goal"sv) {
    const Goal* goal = col.gameObject().GetComponent<Goal>();
    if (!goal) {
      world().log().Warn("NotSupposedToHappen");
      return;
    }
    if (goal->teamSide == team->teamSide() || !self->HasBall()) return;
    // Entering the goal's range replaces a pending pass with a shot. Staying there starts a shot
    // only when nothing else is running.
    if (state == DetectionStates::Enter) ChangeRoutineIA(RoutineKind::Shoot, true);
    if (state == DetectionStates::Stay) ChangeRoutineIA(RoutineKind::Shoot, false);
  } else if (tag == "Character"sv) {
    const BaseCharacter* other = col.gameObject().GetComponent<BaseCharacter>();
    if (!other) {
      world().log().Warn("NotSupposedToHappen");
      return;
    }
    if (other->teamManager() == team) return;
    if ((state == DetectionStates::Enter || state == DetectionStates::Stay) && self->HasBall()) {
      ChangeRoutineIA(RoutineKind::Pass, false);
    }
  }
}

// ---- Routines ----

AutomaticController::RoutineKind AutomaticController::runningRoutine() const {
  // The stored handle can outlive its routine, so the scheduler is asked before the stored kind is
  // believed.
  if (!_routineIA || !world().routines().IsRunning(*_routineIA)) return RoutineKind::None;
  return _routineKind;
}

void AutomaticController::StopIA() {
  if (_routineIA) StopRoutine(*_routineIA);
  _routineIA.reset();
  _routineKind = RoutineKind::None;
}

void AutomaticController::ChangeRoutineIA(RoutineKind kind, bool forceChange) {
  if (runningRoutine() != RoutineKind::None && !forceChange) return;
  StopIA();
  _routineKind = kind;
  const engine::RoutineHandle handle = StartRoutine(ActionRoutine(kind));
  if (handle.valid()) _routineIA = handle;
}

engine::Routine AutomaticController::ActionRoutine(RoutineKind kind) {
  // Drawn once per routine. It may go below zero while the cool-down is still positive: with the
  // wait used up and 0.5 s of cool-down left, the loop goes on until both are at or below zero.
  float wait = world().random().Range(kRoutineWaitMin, kRoutineWaitMax);
  for (;;) {
    // The team is looked up again every frame because it may go away between two frames; the
    // routine then ends without acting.
    const TeamManager* team = Team();
    if (!team) co_return;
    const float coolDown = kind == RoutineKind::Pass     ? team->PassCoolDown
                           : kind == RoutineKind::Tackle ? team->TackleCoolDown
                                                         : team->ShootCoolDown;
    if (wait <= 0.0f && coolDown <= 0.0f) {
      // Forget the routine before acting: the action may re-plan, which stops routines.
      _routineIA.reset();
      _routineKind = RoutineKind::None;
      BaseCharacter* c = _character.Get();
      if (!c) co_return;
      switch (kind) {
        case RoutineKind::Pass:
          c->Pass(false);
          break;
        case RoutineKind::Tackle:
          c->Tackle();
          break;
        case RoutineKind::Shoot:
          c->Shoot();
          break;
        case RoutineKind::None:
          break;
      }
      co_return;
    }
    wait -= world().time().deltaTime();
    co_await engine::NextFrame{};
  }
}

}  // namespace Korvath
