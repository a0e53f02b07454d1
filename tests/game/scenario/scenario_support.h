#pragma once
// Helpers of the scenario tests: a spawned match in play with computer control switched off
// where a test wants to stage a moment by hand.

#include <glm/vec3.hpp>

#include "tests/game/scenario/scenario_scene.h"

namespace Korvath {

class BaseCharacter;

/// Switches computer control off on every field character.
void StopComputerControl(ScenarioScene& f);
/// Places `c` at `position` facing along `facing`, at rest.
void Stage(BaseCharacter& c, const glm::vec3& position, const glm::vec3& facing = glm::vec3(0, 0, 1));
/// Puts the ball in `c`'s hands and lets the catch glide end.
void GiveBall(ScenarioScene& f, BaseCharacter& c);

}  // namespace Korvath
