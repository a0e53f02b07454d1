/*
 * Turns match events into figures by remembering what is still in flight: the side of an uncaught
 * pass and the time of the last open shot. Team actions set these marks, and possession changes,
 * keeper touches and match states settle or clear them. Update separately measures playing time
 * and how long the ball stays near one spot. Attach must be used to create the component, because
 * Update reads the fixture pointer it sets.
 */
#include "tests/game/support/match_stats.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "game/match/ball_script.h"
#include "game/match/goal_keeper.h"
#include "game/scene/pitch_builder.h"
#include "game/teams/team_manager.h"
#include "tests/game/support/level_stand_in.h"
#include "tests/game/support/match_fixture.h"
#include "tests/game/support/match_stand_in.h"

namespace Korvath {

namespace {
/// Tells the stats when its keeper's body collides with the ball.
class KeeperTouchProbe : public engine::Component {
 public:
  explicit KeeperTouchProbe(MatchStats& stats) : _stats(stats) {}

 protected:
  void OnCollisionEnter(const engine::physics::Collision& collision) override {
    // The collision may carry no game object, and contacts with anything but the ball are ignored.
    if (collision.gameObject && collision.gameObject->GetComponent<BallScript>()) _stats->OnKeeperTouch();
  }

 private:
  engine::Ref<MatchStats> _stats;
};
}  // namespace

// Works before the teams have spawned, since the managers, ball and keepers exist once the fixture
// is built. The fixture must outlive the component.
MatchStats& MatchStats::Attach(MatchFixture& fixture) {
  MatchStats& stats = fixture.game().gameObject().AddComponent<MatchStats>();
  stats._fixture = &fixture;
  fixture.team(TeamSide::Player).SoccerActionMade.Add(&stats, &MatchStats::OnPlayerAction);
  fixture.team(TeamSide::Enemy).SoccerActionMade.Add(&stats, &MatchStats::OnEnemyAction);
  fixture.ball().BallPossessionChanged.Add(&stats, &MatchStats::OnPossession);
  fixture.match().MatchStateChanged.Add(&stats, &MatchStats::OnMatchState);
  for (TeamSide side : {TeamSide::Player, TeamSide::Enemy}) {
    fixture.pitch().keeper(side).gameObject().AddComponent<KeeperTouchProbe>(stats);
  }
  return stats;
}

void MatchStats::OnAction(TeamSide side, SoccerAction action) {
  switch (action) {
    case SoccerAction::Pass:
      ++_figures.passes;
      // A new pass replaces one that nobody has caught, so the earlier one counts neither as
      // reaching a mate nor as intercepted.
      _pendingPass = side;
      break;
    case SoccerAction::Shoot:
      ++_figures.shots;
      _shotAt = world().time().time();
      // A shot cancels the open pass; otherwise an opponent collecting the shot would count as an
      // interception.
      _pendingPass = TeamSide::Default;
      break;
    case SoccerAction::Tackle:
      ++_figures.tackles;
      break;
    case SoccerAction::Contact:
      ++_figures.contacts;
      break;
    default:
      break;
  }
}

void MatchStats::OnPossession(TeamSide side) {
  ++_figures.possessionChanges;
  // Default means that no side has the ball. It counts as a change but keeps the pass open, so a
  // release followed by a catch adds two changes and settles one pass.
  if (side == TeamSide::Default) return;
  if (_pendingPass != TeamSide::Default) {
    if (side == _pendingPass) {
      ++_figures.passesToMate;
    } else {
      ++_figures.passesIntercepted;
    }
    _pendingPass = TeamSide::Default;
  }
  // Once a side holds the ball the shot is over, and a later keeper touch is no save. The value -1
  // stands for no open shot.
  _shotAt = -1.0;
}

void MatchStats::OnMatchState(MatchState state) {
  if (state == MatchState::Goal) {
    ++_figures.goals;
    _shotAt = -1.0;
  }
  if (state != MatchState::Playing) {
    _pendingPass = TeamSide::Default;
    // The next frame of play sets a new anchor, so a stoppage does not count as stuck time.
    _anchored = false;
  }
}

void MatchStats::OnKeeperTouch() {
  // For a shot at 12.0 s, a touch at 15.0 s is a save and one at 15.6 s is not. Clearing the mark
  // below limits each shot to one save.
  if (_shotAt < 0.0 || world().time().time() - _shotAt > kSaveWindow) return;
  ++_figures.saves;
  _shotAt = -1.0;
}

void MatchStats::Update() {
  if (_fixture->match().matchState() != MatchState::Playing) return;
  const double now = world().time().time();
  _figures.playingSeconds += world().time().deltaTime();
  const glm::vec3 at = _fixture->ball().transform().position();
  // Height is dropped, so a ball bouncing on one spot still counts as stuck.
  const glm::vec3 flat(at.x, 0.0f, at.z);
  // The anchor moves only when the ball is over 2 m away: a drift of 1.5 m keeps the time running,
  // 2.1 m restarts it from zero.
  if (!_anchored || glm::distance(flat, _anchor) > kStuckRadius) {
    _anchor = flat;
    _anchorSince = now;
    _anchored = true;
  }
  _figures.longestStuckBall = std::max(_figures.longestStuckBall, static_cast<float>(now - _anchorSince));
}

}  // namespace Korvath
