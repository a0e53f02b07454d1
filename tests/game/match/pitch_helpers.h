#pragma once
/// Small helpers over the match fixture for the ball, goal, keeper and pitch tests.

#include <string>

#include <glm/vec3.hpp>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "game/match/ball_script.h"
#include "tests/game/support/match_fixture.h"
#include "tests/game/support/match_stand_in.h"

namespace Korvath::testing {

/// The pitch, ball, keepers, cameras and stand-ins without teams, and no kick-off loop.
inline MatchFixtureOptions PitchOnly(std::uint64_t seed = 1) {
  MatchFixtureOptions options;
  options.seed = seed;
  options.kickOffLoop = false;
  return options;
}

/// Puts the ball free at `position`, at rest and without history.
inline void PlaceBall(MatchFixture& f, const glm::vec3& position) {
  BallScript& ball = f.ball();
  ball.ResetBall();
  ball.transform().SetPosition(position);
  ball.rigidbody()->SetVelocity(glm::vec3(0.0f));
  ball.rigidbody()->SetAngularVelocity(glm::vec3(0.0f));
}

/// Name of the camera the brain considers live right now ("" when none).
inline std::string LiveCamera(MatchFixture& f) {
  const engine::camera::VirtualCamera* live = f.cameras().brain->activeVirtualCamera();
  return live ? live->gameObject().name() : std::string();
}

/// Steps until one more goal is recorded, at most `seconds` of frames; true on a goal.
inline bool StepUntilGoal(MatchFixture& f, float seconds) {
  const std::size_t before = f.match().goals.size();
  const int frames = static_cast<int>(seconds / f.harness().frameDelta()) + 1;
  return f.harness().StepUntil([&] { return f.match().goals.size() > before; }, frames);
}

}  // namespace Korvath::testing
