#include "tests/game/scenario/scenario_support.h"

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/match/ball_script.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"

namespace Korvath {

void StopComputerControl(ScenarioScene& f) {
  for (TeamSide side : {TeamSide::Player, TeamSide::Enemy}) {
    for (Role role : {Role::Left, Role::Center, Role::Right}) {
      f.character(side, role).automaticController()->SetEnabled(false);
    }
  }
}

void Stage(BaseCharacter& c, const glm::vec3& position, const glm::vec3& facing) {
  c.transform().SetPositionAndRotation(position, engine::Transform::LookRotation(glm::normalize(facing)));
  c.rigidbody()->SetVelocity(glm::vec3(0.0f));
}

void GiveBall(ScenarioScene& f, BaseCharacter& c) {
  f.ball().CatchBy(&c);
  f.harness().StepSeconds(0.35f);
}

}  // namespace Korvath
