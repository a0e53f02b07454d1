#pragma once
// Helpers shared by the team tests: a spawned fixture match under test control, the colliders
// the contact rules see, and a recorder of a team's actions.

#include <vector>

#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "game/core/enums.h"
#include "tests/game/support/match_fixture.h"

namespace Korvath {

class BaseCharacter;

/// A fixture with both teams spawned and, when `playing`, the match in Playing, but no frame
/// run since: nothing has moved and computer control has not acted yet.
MatchFixtureOptions QuietOptions(std::uint64_t seed = 3);
void SpawnQuietly(MatchFixture& f, bool playing = true);

/// The trigger sphere of the ball that detection zones see.
engine::physics::Collider& BallTrigger(MatchFixture& f);
/// The solid body collider of a character.
engine::physics::Collider& BodyOf(BaseCharacter& character);

/// Records the actions a team makes.
class ActionRecorder : public engine::Component {
 public:
  std::vector<SoccerAction> actions;
  void OnAction(SoccerAction action) { actions.push_back(action); }
  static ActionRecorder& On(MatchFixture& f, TeamSide side);
};

/// Places `c` at `position` (y 0) facing along `facing`, at rest.
void Place(BaseCharacter& c, const glm::vec3& position, const glm::vec3& facing = glm::vec3(0, 0, 1));

}  // namespace Korvath
