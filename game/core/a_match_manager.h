#pragma once
/// `AMatchManager`: what the rest of the match calls on the match manager (reached as
/// `matchManager` of the registry's GAME): the match state with its change event, the goal
/// report, the team managers by side, kick-offs and the referee the screens make gesture.
/// The match manager of the game implements it; tests use a stand-in.

#include "engine/core/ref.h"
#include "engine/events/event.h"
#include "game/core/enums.h"
#include "game/core/kx_behaviour.h"

namespace engine {
class Animator;
}

namespace Korvath {

class TeamManager;

class AMatchManager : public KXBehaviour {
 public:
  /// A side that reaches exactly this score wins.
  int nbGoalsToWin = 5;
  /// The referee's animation (scene reference); the half-time screen and the result menus fire
  /// its trigger "Gesture".
  engine::Ref<engine::Animator> refereeAnim;

  /// Raised on every real change of the match state, with the new value (listeners in add order).
  engine::Event<MatchState> MatchStateChanged{"MatchStateChanged"};

  /// Current state; Default until the first set.
  MatchState matchState() const { return _matchState; }
  /// Stores `value` and raises MatchStateChanged(value) when it differs from the current state;
  /// setting the current state does nothing at all.
  void SetMatchState(MatchState value);

  /// A goal was scored against `teamSide` (the side that defends the goal the ball entered).
  /// When the goal ends the match, the whole end of the match has run when this returns
  /// (matchState() is then End).
  virtual void GoaledBy(TeamSide teamSide) = 0;
  /// Kick-off for `teamSide`: both teams reset, the human given the Player Center, that side's
  /// Center holding the ball, state Engagement (the half-time screen's play-on asks for Enemy).
  virtual void PrepareMatchEngagement(TeamSide teamSide) = 0;
  /// The team manager of `teamSide` (Player or Enemy).
  virtual TeamManager* GetTeamManager(TeamSide teamSide) const = 0;

 private:
  MatchState _matchState = MatchState::Default;
};

}  // namespace Korvath
