/*
 * Gives team tests a known starting point: a match with teams spawned on request, lookups into a
 * game object's colliders, a listener for one team's actions, and a way to pose a character. Both
 * collider lookups split on the trigger flag and throw when nothing matches, so a test stops there
 * instead of carrying on with a null pointer.
 */
#include "tests/game/teams/team_test_support.h"

#include "engine/core/error.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/match/ball_script.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"
#include "tests/game/support/match_stand_in.h"

namespace Korvath {

MatchFixtureOptions QuietOptions(std::uint64_t seed) {
  MatchFixtureOptions options;
  options.seed = seed;
  options.kickOffLoop = false;
  return options;
}

void SpawnQuietly(MatchFixture& f, bool playing) {
  f.SpawnTeams();
  if (playing) f.match().SetMatchState(MatchState::Playing);
}

engine::physics::Collider& BallTrigger(MatchFixture& f) {
  std::vector<engine::physics::Collider*> colliders;
  f.ball().gameObject().GetComponents(colliders);
  for (engine::physics::Collider* c : colliders) {
    if (c->isTrigger()) return *c;
  }
  throw engine::MissingObject("ball trigger");
}

engine::physics::Collider& BodyOf(BaseCharacter& character) {
  std::vector<engine::physics::Collider*> colliders;
  character.gameObject().GetComponents(colliders);
  for (engine::physics::Collider* c : colliders) {
    if (!c->isTrigger()) return *c;
  }
  throw engine::MissingObject("body collider of " + character.name());
}

ActionRecorder& ActionRecorder::On(MatchFixture& f, TeamSide side) {
  engine::GameObject& o = f.world().CreateObject("Recorder");
  ActionRecorder& recorder = o.AddComponent<ActionRecorder>();
  f.team(side).SoccerActionMade.Add(&recorder, &ActionRecorder::OnAction);
  return recorder;
}

void Place(BaseCharacter& c, const glm::vec3& position, const glm::vec3& facing) {
  // `facing` needs a non-zero length, because normalising a zero vector yields no usable
  // direction.
  c.transform().SetPositionAndRotation(position, engine::Transform::LookRotation(glm::normalize(facing)));
  // Leftover velocity would carry the character off `position` at the next physics step.
  if (engine::physics::Rigidbody* body = c.rigidbody()) body->SetVelocity(glm::vec3(0.0f));
}

}  // namespace Korvath
