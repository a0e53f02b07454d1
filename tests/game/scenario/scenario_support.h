#pragma once
// Helpers of the scenario tests: a spawned match in play with computer control switched off
// where a test wants to stage a moment by hand.

#include "tests/game/support/match_fixture.h"

namespace Korvath {

class BaseCharacter;

/// Spawns both teams and sets the match to `state` (default Playing) without a kick-off.
void SpawnInState(MatchFixture& f, MatchState state = MatchState::Playing);
/// Switches computer control off on every field character.
void StopComputerControl(MatchFixture& f);
/// Places `c` at `position` facing along `facing`, at rest.
void Stage(BaseCharacter& c, const glm::vec3& position, const glm::vec3& facing = glm::vec3(0, 0, 1));
/// Puts the ball in `c`'s hands and lets the catch glide end.
void GiveBall(MatchFixture& f, BaseCharacter& c);

}  // namespace Korvath
