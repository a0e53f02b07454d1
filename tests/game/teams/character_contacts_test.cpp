// The contact rules of a field character's "InContact" zone, driven with the real colliders of a
// spawned match: only Enter acts; a character that has just kicked, is stumbling or holds the
// ball cannot win it; a dashing holder keeps it; a tackler makes the holder fall and anyone else
// makes it stumble; tackling or dashing knocks any opponent down.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/sphere_collider.h"
#include "game/match/ball_script.h"
#include "game/player/projectile_id.h"
#include "game/teams/base_character.h"
#include "game/teams/status_alteration.h"
#include "game/teams/team_manager.h"
#include "tests/game/teams/team_test_support.h"

namespace Korvath {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks what a character does when its contact zone reports the ball, a body or a projectile. The
// tests spawn a match, bring the characters into a situation, then call InContactDetected
// themselves with a state, a real collider and a tag, so the result does not depend on physics
// steps or on where anyone stands. They then compare the ball's holder, the stuns and the actions
// recorded for the Player side. Tables of cases run on a new match per row, with the setup always
// before the reported contact.
enum class Stun { None, Stumbling, Falling };

// Stumbling is tested first, so a character with both flags set would read as Stumbling. Where
// that difference matters, check both flags directly.
Stun StunOf(const BaseCharacter& c) {
  if (c.IsStumbling()) return Stun::Stumbling;
  if (c.IsFalling()) return Stun::Falling;
  return Stun::None;
}

// Holds references to characters that belong to the fixture, so it must not outlive the match it
// was taken from.
struct Cast {
  BaseCharacter& self;      // Player Center: the character whose zone reports
  BaseCharacter& mate;      // Player Left
  BaseCharacter& opponent;  // Enemy Center
};

/// A spawned match in play and its three characters.
Cast CastOf(MatchFixture& f) {
  // The spawn has to come first: the references below are to the characters it creates.
  SpawnQuietly(f);
  return Cast{f.character(TeamSide::Player, Role::Center), f.character(TeamSide::Player, Role::Left),
              f.character(TeamSide::Enemy, Role::Center)};
}

// The setup runs after the spawn and before the contact. selfGetsBall means that self holds the
// ball afterwards, which includes the case where it already held it.
struct BallCase {
  std::string name;
  std::function<void(MatchFixture&, Cast&)> setup;
  DetectionStates state;
  bool selfGetsBall;
  Stun opponentAfter;
};

TEST(CharacterContacts, BallTouchesFollowTheCatchingRule) {
  const std::vector<BallCase> cases = {
      {"free ball, Enter", [](MatchFixture&, Cast&) {}, DetectionStates::Enter, true, Stun::None},
      {"free ball, Stay", [](MatchFixture&, Cast&) {}, DetectionStates::Stay, false, Stun::None},
      {"free ball, Exit", [](MatchFixture&, Cast&) {}, DetectionStates::Exit, false, Stun::None},
      {"just kicked",
       [](MatchFixture& f, Cast& c) {
         // Self must hold the ball before it can pass it; the pass then leaves it as the character
         // that has just kicked, and the touch that follows must not give the ball back.
         f.ball().CatchBy(&c.self);
         c.self.PassToPosition(c.self.transform().position() + glm::vec3(0, 0, 6));
       },
       DetectionStates::Enter, false, Stun::None},
      {"stumbling", [](MatchFixture&, Cast& c) { c.self.Stumble(); }, DetectionStates::Enter, false, Stun::None},
      {"falling still wins a loose ball", [](MatchFixture&, Cast& c) { c.self.Fall(); }, DetectionStates::Enter, true,
       Stun::None},
      {"already holding", [](MatchFixture& f, Cast& c) { f.ball().CatchBy(&c.self); }, DetectionStates::Enter, true,
       Stun::None},
      {"opponent holds: it stumbles", [](MatchFixture& f, Cast& c) { f.ball().CatchBy(&c.opponent); },
       DetectionStates::Enter, true, Stun::Stumbling},
      {"opponent holds, Stay", [](MatchFixture& f, Cast& c) { f.ball().CatchBy(&c.opponent); }, DetectionStates::Stay,
       false, Stun::None},
      {"opponent holds, tackler: it falls",
       [](MatchFixture& f, Cast& c) {
         f.ball().CatchBy(&c.opponent);
         // The tackle is the only difference from the row where the opponent stumbles, and it
         // turns the stumble into a fall.
         c.self.Tackle();
       },
       DetectionStates::Enter, true, Stun::Falling},
      {"dashing holder keeps the ball",
       [](MatchFixture& f, Cast& c) {
         f.ball().CatchBy(&c.opponent);
         // With an argument IsDashing starts a dash; it is not a query here.
         c.opponent.statusAlteration()->IsDashing(5.0f);
         // Self tackles as well, to show that the dash wins over the tackle: the holder neither
         // loses the ball nor gets stunned.
         c.self.Tackle();
       },
       DetectionStates::Enter, false, Stun::None},
      {"a mate's ball is never taken", [](MatchFixture& f, Cast& c) { f.ball().CatchBy(&c.mate); },
       DetectionStates::Enter, false, Stun::None},
  };
  for (const BallCase& test : cases) {
    SCOPED_TRACE(test.name);
    MatchFixture f(QuietOptions());
    Cast cast = CastOf(f);
    test.setup(f, cast);
    // Taken after the setup, because the setup may hand the ball out. It is null for a free ball,
    // so the later comparison also proves that a free ball stays free.
    BaseCharacter* holderBefore = f.ball().currentCharacter();

    cast.self.InContactDetected(test.state, BallTrigger(f), "Ball");

    // Ball and character are both asked who holds it, as the two answers have to agree after a
    // change of holder.
    EXPECT_EQ(f.ball().currentCharacter() == &cast.self, test.selfGetsBall);
    EXPECT_EQ(cast.self.HasBall(), test.selfGetsBall);
    if (!test.selfGetsBall) {
      EXPECT_EQ(f.ball().currentCharacter(), holderBefore);
    }
    EXPECT_EQ(StunOf(cast.opponent), test.opponentAfter);
  }
}

// Describes one reported body. recorded is the exact, ordered list of actions expected for the
// Player side, so an empty list means that the touch has no effect there.
struct BodyCase {
  std::string name;
  std::function<void(MatchFixture&, Cast&)> setup;
  /// Whose body the zone reports.
  std::function<BaseCharacter&(Cast&)> other;
  DetectionStates state;
  std::vector<SoccerAction> recorded;
  Stun otherAfter;
};

TEST(CharacterContacts, BodyTouchesKnockOpponentsDown) {
  // The explicit reference return type matters: without it the lambda would return a character by
  // value, not the one in the match.
  const auto opponent = [](Cast& c) -> BaseCharacter& { return c.opponent; };
  // Tackling and dashing both record Tackle and make the opponent fall, with or without the ball.
  // A plain touch records Contact and only affects the holder. A mate, self and any state other
  // than Enter change nothing.
  const std::vector<BodyCase> cases = {
      {"tackling: the opponent falls",
       [](MatchFixture&, Cast& c) { c.self.Tackle(); },
       opponent,
       DetectionStates::Enter,
       {SoccerAction::Tackle},
       Stun::Falling},
      {"dashing: the opponent falls",
       [](MatchFixture&, Cast& c) { c.self.statusAlteration()->IsDashing(2.0f); },
       opponent,
       DetectionStates::Enter,
       {SoccerAction::Tackle},
       Stun::Falling},
      {"touching the holder: it stumbles",
       [](MatchFixture& f, Cast& c) { f.ball().CatchBy(&c.opponent); },
       opponent,
       DetectionStates::Enter,
       {SoccerAction::Contact},
       Stun::Stumbling},
      {"a dashing holder still stumbles on a touch",
       [](MatchFixture& f, Cast& c) {
         f.ball().CatchBy(&c.opponent);
         // Unlike with the ball zone rule, where a dash keeps the holder on its feet, a dash gives
         // no protection against a touch of the body.
         c.opponent.statusAlteration()->IsDashing(2.0f);
       },
       opponent,
       DetectionStates::Enter,
       {SoccerAction::Contact},
       Stun::Stumbling},
      {"touching an opponent without the ball",
       [](MatchFixture&, Cast&) {},
       opponent,
       DetectionStates::Enter,
       {},
       Stun::None},
      {"tackling, Stay",
       [](MatchFixture&, Cast& c) { c.self.Tackle(); },
       opponent,
       DetectionStates::Stay,
       {},
       Stun::None},
      {"tackling, Exit",
       [](MatchFixture&, Cast& c) { c.self.Tackle(); },
       opponent,
       DetectionStates::Exit,
       {},
       Stun::None},
      {"tackling a mate",
       [](MatchFixture&, Cast& c) { c.self.Tackle(); },
       [](Cast& c) -> BaseCharacter& { return c.mate; },
       DetectionStates::Enter,
       {},
       Stun::None},
      {"its own body",
       [](MatchFixture&, Cast& c) { c.self.Tackle(); },
       [](Cast& c) -> BaseCharacter& { return c.self; },
       DetectionStates::Enter,
       {},
       Stun::None},
      {"a falling tackler does nothing",
       [](MatchFixture&, Cast& c) {
         c.self.Tackle();
         // The fall comes after the tackle, so self has started a tackle but is down when the
         // touch arrives, and the touch must not count.
         c.self.Fall();
       },
       opponent,
       DetectionStates::Enter,
       {},
       Stun::None},
      {"a stumbling character does nothing",
       [](MatchFixture& f, Cast& c) {
         // The opponent holds the ball so that the touch would normally make it stumble; only the
         // stumble of self explains that nothing happens.
         f.ball().CatchBy(&c.opponent);
         c.self.Stumble();
       },
       opponent,
       DetectionStates::Enter,
       {},
       Stun::None},
  };
  for (const BodyCase& test : cases) {
    SCOPED_TRACE(test.name);
    MatchFixture f(QuietOptions());
    Cast cast = CastOf(f);
    test.setup(f, cast);
    // Attached after the setup, so the list holds only what the reported contact causes and not
    // actions from preparing the case.
    ActionRecorder& recorder = ActionRecorder::On(f, TeamSide::Player);
    BaseCharacter& other = test.other(cast);

    cast.self.InContactDetected(test.state, BodyOf(other), "Character");

    EXPECT_EQ(recorder.actions, test.recorded);
    // In the row with its own body, other is self and its stun is not compared; only the empty
    // action list counts there.
    if (&other != &cast.self) {
      EXPECT_EQ(StunOf(other), test.otherAfter);
    }
  }
}

TEST(CharacterContacts, ATackleOnTheHolderIsRecordedOnceAndTheTacklerTakesTheBall) {
  // One tackle leads to two reports, for the ball and for the body, and the outcome must not
  // depend on which is handled first.
  for (const bool ballFirst : {true, false}) {
    SCOPED_TRACE(ballFirst ? "ball contact first" : "body contact first");
    MatchFixture f(QuietOptions());
    SpawnQuietly(f);
    BaseCharacter& tackler = f.character(TeamSide::Player, Role::Center);
    BaseCharacter& holder = f.character(TeamSide::Enemy, Role::Center);
    f.ball().CatchBy(&holder);
    tackler.Tackle();
    ActionRecorder& recorder = ActionRecorder::On(f, TeamSide::Player);

    if (ballFirst) tackler.InContactDetected(DetectionStates::Enter, BallTrigger(f), "Ball");
    tackler.InContactDetected(DetectionStates::Enter, BodyOf(holder), "Character");
    if (!ballFirst) tackler.InContactDetected(DetectionStates::Enter, BallTrigger(f), "Ball");

    // Exactly one entry: the ball report must neither add a second Tackle nor, when it comes first
    // and takes the ball away, keep the body report from recording it.
    EXPECT_THAT(recorder.actions, ElementsAre(SoccerAction::Tackle));
    // Both flags are read because a second report could add a stumble to the fall, which a single
    // check would not show.
    EXPECT_TRUE(holder.IsFalling());
    EXPECT_FALSE(holder.IsStumbling());
    EXPECT_EQ(f.ball().currentCharacter(), &tackler);
  }
}

TEST(CharacterContacts, ProjectilesOfTheOtherSideKnockDown) {
  // launchedBy only has a meaning when withMarker is true; otherwise the projectile carries no
  // side at all and must not knock anyone down.
  struct Case {
    std::string name;
    TeamSide launchedBy;
    bool withMarker;
    DetectionStates state;
    bool selfStumbling;
    bool falls;
  };
  const std::vector<Case> cases = {
      {"other side", TeamSide::Enemy, true, DetectionStates::Enter, false, true},
      {"own side", TeamSide::Player, true, DetectionStates::Enter, false, false},
      {"other side, Stay", TeamSide::Enemy, true, DetectionStates::Stay, false, false},
      {"no side marker", TeamSide::Enemy, false, DetectionStates::Enter, false, false},
      {"already stumbling", TeamSide::Enemy, true, DetectionStates::Enter, true, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    MatchFixture f(QuietOptions());
    SpawnQuietly(f);
    BaseCharacter& self = f.character(TeamSide::Player, Role::Right);
    // The projectile is never moved next to self, since the contact is reported by hand.
    engine::GameObject& shot = f.world().CreateObject("Fireball");
    shot.SetTag("Projectile");
    auto& shape = shot.AddComponent<engine::physics::SphereCollider>(0.3f);
    shape.SetTrigger(true);
    if (test.withMarker) shot.AddComponent<ProjectileID>().teamSide = test.launchedBy;
    // Self is stunned before the hit, and a character that already stumbles must not go on to
    // fall.
    if (test.selfStumbling) self.Stumble();

    self.InContactDetected(test.state, shape, "Projectile");

    EXPECT_EQ(self.IsFalling(), test.falls);
  }
}

TEST(CharacterContacts, UnknownTagsAreIgnored) {
  MatchFixture f(QuietOptions());
  SpawnQuietly(f);
  BaseCharacter& self = f.character(TeamSide::Player, Role::Center);
  // While self tackles, the same body reported as "Character" would make the opponent fall and
  // record a Tackle, so the empty list below is due to the tag.
  self.Tackle();
  ActionRecorder& recorder = ActionRecorder::On(f, TeamSide::Player);
  self.InContactDetected(DetectionStates::Enter, BodyOf(f.character(TeamSide::Enemy, Role::Left)), "Goal");
  // Tags are case-sensitive: this free ball would be caught under "Ball", but under "ball" it
  // stays without a holder.
  self.InContactDetected(DetectionStates::Enter, BallTrigger(f), "ball");
  EXPECT_THAT(recorder.actions, IsEmpty());
  EXPECT_EQ(f.ball().currentCharacter(), nullptr);
}

}  // namespace
}  // namespace Korvath
