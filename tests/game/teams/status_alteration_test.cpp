// Status alterations: each effect schedules its own end, the earliest end wins, and a boost ends
// at speedNormal whatever happened meanwhile.

#include <gtest/gtest.h>

#include "game/match/ball_script.h"
#include "game/teams/automatic_controller.h"
#include "game/teams/base_character.h"
#include "game/teams/status_alteration.h"
#include "game/teams/team_manager.h"
#include "tests/game/support/match_stand_in.h"
#include "tests/game/teams/team_test_support.h"

namespace Korvath {
namespace {

// Applies timed effects to one Enemy character and steps the clock to just before or after their
// ends, to see which end takes hold. Every test builds its own subject, so no timer carries over.
// The constructor spawns the teams first, then picks the character and reads the team's speeds
// without and with the ball, which serve as yardsticks for the boosts.
struct Subject {
  MatchFixture f{QuietOptions()};
  BaseCharacter* c = nullptr;
  StatusAlteration* status = nullptr;
  float normal = 0.0f;
  float withBall = 0.0f;
  Subject() {
    SpawnQuietly(f, false);
    c = &f.character(TeamSide::Enemy, Role::Center);
    status = c->statusAlteration();
    normal = static_cast<float>(f.team(TeamSide::Enemy).GetSpeed(false));
    withBall = static_cast<float>(f.team(TeamSide::Enemy).GetSpeed(true));
  }
};

TEST(StatusAlteration, TwoDashesEndWithTheFirst) {
  Subject s;
  s.status->IsDashing(0.4f);
  s.f.harness().StepSeconds(0.3f);
  s.status->IsDashing(0.4f);
  EXPECT_TRUE(s.status->isDashing);
  // Now 0.42 s after the first dash, past its 0.4 s, but only 0.12 s into the second, which alone
  // would last until 0.7 s.
  s.f.harness().StepSeconds(0.12f);
  EXPECT_FALSE(s.status->isDashing);
}

TEST(StatusAlteration, BoostsMultiplyAndTheFirstEndSetsSpeedNormal) {
  Subject s;
  s.status->BoostSpeed(2.0f, 1.0f);
  s.status->BoostSpeed(2.0f, 2.0f);
  EXPECT_FLOAT_EQ(s.c->CurrentSpeed(), s.normal * 4.0f);
  // The first boost has ended and the second would run to 2 s, yet the speed falls from four times
  // normal straight to normal, not to twice normal.
  s.f.harness().StepSeconds(1.05f);
  EXPECT_FLOAT_EQ(s.c->CurrentSpeed(), s.normal);
}

TEST(StatusAlteration, GainingTheBallDuringABoostTakesSpeedWithBallAndTheEndStillSetsSpeedNormal) {
  Subject s;
  s.status->BoostSpeed(3.0f, 0.5f);
  s.f.ball().CatchBy(s.c);
  // The catch replaces the tripled speed outright; the boost does not multiply the speed with the
  // ball.
  EXPECT_FLOAT_EQ(s.c->CurrentSpeed(), s.withBall);
  s.f.harness().StepSeconds(0.55f);
  EXPECT_TRUE(s.c->HasBall());
  EXPECT_FLOAT_EQ(s.c->CurrentSpeed(), s.normal);
}

TEST(StatusAlteration, AFrozenStunnedCharacterComesBackAtTheEarlierEnd) {
  struct Case {
    float freeze;
    float back;  // when computer control returns
  };
  // The stumble lasts 2 s, so control returns at the smaller of the two times: 1 s for a 1 s
  // freeze, 2 s for a 3 s freeze.
  for (const Case& test : {Case{1.0f, 1.0f}, Case{3.0f, 2.0f}}) {
    SCOPED_TRACE(test.freeze);
    Subject s;
    s.status->FreezeMovement(test.freeze);
    s.c->Stumble();  // 2 s
    EXPECT_FALSE(s.c->automaticController()->enabled());
    // The two steps bracket the expected end, 0.05 s before it and 0.05 s after it.
    s.f.harness().StepSeconds(test.back - 0.05f);
    EXPECT_FALSE(s.c->automaticController()->enabled());
    s.f.harness().StepSeconds(0.1f);
    EXPECT_TRUE(s.c->automaticController()->enabled());
  }
}

TEST(StatusAlteration, AFreezeEndEnablesTheControllerEvenOfTheHumansCharacter) {
  Subject s;
  s.c->automaticController()->SetEnabled(false);  // as when the human controls it
  s.status->FreezeMovement(0.5f);
  s.f.harness().StepSeconds(0.55f);
  // The end of the freeze does not restore the earlier state: the controller was off before and is
  // on now.
  EXPECT_TRUE(s.c->automaticController()->enabled());
}

}  // namespace
}  // namespace Korvath
