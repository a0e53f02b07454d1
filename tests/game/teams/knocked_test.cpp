// Knocked(kind, cause): raised exactly when a stumble or a fall takes effect, with what caused it,
// for every contact that knocks a character down.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/match/ball_script.h"
#include "game/match/match_manager.h"
#include "game/player/projectile_id.h"
#include "game/teams/base_character.h"
#include "game/teams/status_alteration.h"
#include "tests/game/scene_support/scene_fixture.h"

namespace Korvath {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Knock = std::pair<KnockKind, KnockCause>;

// Puts a fresh match scene into the same start for every case, lets one contact happen and
// compares what the victim raised with an expected list. The Player center holds the ball and the
// Enemy center does the touching. Contacts are not simulated by physics: each case calls a
// character's contact handler directly with a collider and a tag. A listener component living in
// the scene's world appends each event as it comes, so number, order, kind and cause are checked
// together.
class KnockLog : public engine::Component {
 public:
  std::vector<Knock> knocks;
  void OnKnocked(KnockKind kind, KnockCause cause) { knocks.emplace_back(kind, cause); }
};

// The result is dereferenced unchecked, so the character must carry a collider on its own game
// object.
engine::physics::Collider& BodyOf(BaseCharacter& c) {
  return *c.gameObject().GetComponent<engine::physics::Collider>();
}

// Walks through all the ball's colliders because only the trigger will do here. Throwing when
// there is none makes the case fail instead of running on with the wrong collider.
engine::physics::Collider& BallCollider(SceneFixture& f) {
  std::vector<engine::physics::Collider*> colliders;
  f.ball().gameObject().GetComponents(colliders);
  for (engine::physics::Collider* collider : colliders) {
    if (collider->isTrigger()) return *collider;
  }
  throw std::runtime_error("no ball trigger");
}

TEST(Knocked, EachKnockDownReportsItsKindAndCause) {
  struct Case {
    const char* name;
    /// Makes `actor` touch `victim` (an opponent holding the ball unless said otherwise).
    void (*contact)(SceneFixture& f, BaseCharacter& actor, BaseCharacter& victim);
    // The complete sequence of events, so an empty list means that nothing may be raised.
    std::vector<Knock> expected;
  };
  const std::vector<Case> cases = {
      {"a tackler's body",
       [](SceneFixture&, BaseCharacter& actor, BaseCharacter& victim) {
         // The tackle has to be under way before the contact; the same touch without it gives only
         // a stumble.
         actor.Tackle();
         actor.InContactDetected(DetectionStates::Enter, BodyOf(victim), "Character");
       },
       {{KnockKind::Fall, KnockCause::Tackle}}},
      {"a tackler winning the ball",
       [](SceneFixture& f, BaseCharacter& actor, BaseCharacter&) {
         actor.Tackle();
         // The actor touches the ball, not the body, yet the knock is expected on the victim who
         // was holding it.
         actor.InContactDetected(DetectionStates::Enter, BallCollider(f), "Ball");
       },
       {{KnockKind::Fall, KnockCause::Tackle}}},
      {"a plain touch of the holder",
       [](SceneFixture&, BaseCharacter& actor, BaseCharacter& victim) {
         actor.InContactDetected(DetectionStates::Enter, BodyOf(victim), "Character");
       },
       {{KnockKind::Stumble, KnockCause::Contact}}},
      {"winning the ball by touch",
       [](SceneFixture& f, BaseCharacter& actor, BaseCharacter&) {
         actor.InContactDetected(DetectionStates::Enter, BallCollider(f), "Ball");
       },
       {{KnockKind::Stumble, KnockCause::Contact}}},
      {"a dash",
       [](SceneFixture&, BaseCharacter& actor, BaseCharacter& victim) {
         // The contact comes at once, within the dash's one second, and counts as a spell rather
         // than a tackle.
         actor.statusAlteration()->IsDashing(1.0f);
         actor.InContactDetected(DetectionStates::Enter, BodyOf(victim), "Character");
       },
       {{KnockKind::Fall, KnockCause::Spell}}},
      {"a projectile of the other side",
       [](SceneFixture& f, BaseCharacter& actor, BaseCharacter& victim) {
         engine::GameObject& shot = f.world().CreateObject("Fireball");
         // The shot carries the actor's side, which makes it an opposing one for the victim. Here
         // the victim receives the contact, not the actor.
         shot.AddComponent<ProjectileID>().teamSide = actor.teamSide();
         auto& collider = shot.AddComponent<engine::physics::SphereCollider>();
         victim.InContactDetected(DetectionStates::Enter, collider, "Projectile");
       },
       {{KnockKind::Fall, KnockCause::Spell}}},
      {"a second contact while down",
       [](SceneFixture&, BaseCharacter& actor, BaseCharacter& victim) {
         // This first touch makes the victim stumble. The two direct calls that follow find it
         // already down and must add no event, not even the fall.
         actor.InContactDetected(DetectionStates::Enter, BodyOf(victim), "Character");
         victim.Fall(KnockCause::Tackle);
         victim.Stumble(KnockCause::Contact);
       },
       {{KnockKind::Stumble, KnockCause::Contact}}},
      {"a stay, not an enter",
       [](SceneFixture&, BaseCharacter& actor, BaseCharacter& victim) {
         actor.Tackle();
         // Only the detection state differs from the first case, where the same tackle and body
         // give a fall.
         actor.InContactDetected(DetectionStates::Stay, BodyOf(victim), "Character");
       },
       {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SceneFixture f;
    f.Play();
    f.match().CheckIfEngagement();
    BaseCharacter& victim = f.character(TeamSide::Player, Role::Center);  // holds the ball
    BaseCharacter& actor = f.character(TeamSide::Enemy, Role::Center);
    // Guards the premise of the cases: without the ball in the victim's hands they would test some
    // other contact.
    ASSERT_EQ(f.ball().currentCharacter(), &victim);
    auto& log = f.world().CreateObject("KnockLog").AddComponent<KnockLog>();
    // Subscribing after the setup keeps anything raised before the contact out of the log.
    victim.Knocked.Add(&log, &KnockLog::OnKnocked);

    test.contact(f, actor, victim);
    EXPECT_EQ(log.knocks, test.expected);
  }
}

}  // namespace
}  // namespace Korvath
