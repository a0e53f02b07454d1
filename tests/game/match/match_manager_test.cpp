// The match rules on the assembled first scene: set-up from the map shown, kick-offs, goals,
// the result on goals or on the clock, half time, leaving a match, and casting mode closed
// whenever play stops.

#include <gtest/gtest.h>

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/match/ball_script.h"
#include "game/match/data_manager.h"
#include "game/match/game.h"
#include "game/match/kx_score.h"
#include "game/match/kx_timer.h"
#include "game/match/map.h"
#include "game/match/match_manager.h"
#include "game/match/resources_manager.h"
#include "game/player/half_time_ui.h"
#include "game/player/player.h"
#include "game/player/player_ui.h"
#include "game/player/start_scene.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"
#include "tests/game/scene_support/scene_fixture.h"

namespace Korvath {
namespace {

using States = AGame::States;

/// Owns test listeners.
class Probe : public engine::Component {};

// Anything that is not Player gives Player, so the two real sides swap, and Default would also
// give Player.
TeamSide Other(TeamSide side) { return side == TeamSide::Player ? TeamSide::Enemy : TeamSide::Player; }

// Reads the offset back from material slot 0 of the terrain, so a check sees what was really
// applied to the pitch and not just what the map asks for.
glm::vec2 PitchOffset(SceneFixture& f) { return f.scene().pitch.terrain->material(0).textureOffset; }

bool HudShown(SceneFixture& f) { return f.scene().shell.hud->gameObject().activeSelf(); }
bool HalfTimeShown(SceneFixture& f) { return f.scene().shell.halfTime->gameObject().activeSelf(); }

/// The score text of the HUD for `side` ("Player" or "Enemy").
std::string ScoreShown(SceneFixture& f, const std::string& side) {
  // The result of GetComponent is dereferenced at once, so the path must lead to an object that
  // carries a Text.
  return f.At("MenuGame/Score/" + side).GetComponent<engine::ui::Text>()->text;
}

/// Gives `scorer` nbGoalsToWin - 1 goals, then the last one.
void WinningGoal(SceneFixture& f, TeamSide scorer) {
  // On a fresh 0-0 match this leaves the scorer one goal short without going through the goal
  // rules, so no kick-off is pending when the deciding goal comes.
  f.scene().score->ChangeScoreValue(scorer, f.match().nbGoalsToWin - 1);
  // GoaledBy takes the side that conceded, not the one that scored, hence the swap.
  f.match().GoaledBy(Other(scorer));
}

// Start brings the scene to the home screen. By then the opponent, both teams, the pitch colour,
// the clock and the score must already be in place, although no match has begun.
TEST(MatchManager, TheFirstFramesEnterHomeAndSetTheMatchUpFromTheMapShown) {
  SceneFixture f;
  f.Start();
  ASSERT_EQ(f.errorCount(), 0u) << f.ErrorText();
  EXPECT_EQ(f.game().state(), States::Home);
  EXPECT_EQ(f.match().matchState(), MatchState::Start);
  const Map* map = f.game().map();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->number, 0);
  // The opponent is reached by two routes, the Enemy team manager and the match manager. Both must
  // give the very record the map holds, so the pointers are compared and not the contents.
  EXPECT_EQ(f.team(TeamSide::Enemy).teamMainData(), map->adversaryData);
  EXPECT_EQ(f.match().GetTeamData(TeamSide::Enemy), map->adversaryData);
  EXPECT_EQ(f.team(TeamSide::Player).teamMainData(), f.player().playerTeamData);
  for (TeamSide side : {TeamSide::Player, TeamSide::Enemy}) EXPECT_EQ(f.team(side).characters().size(), 3u);
  EXPECT_EQ(PitchOffset(f), ResourcesManager::GetOffset(map->terrainColor));
  EXPECT_FLOAT_EQ(f.scene().timer->DurationLeft(), f.match().matchDuration);
  // The clock is loaded with the full duration but has no routine, so it cannot count down while
  // the home screen is up.
  EXPECT_FALSE(f.scene().timer->HasRoutine());
  EXPECT_EQ(f.scene().score->GetScore(TeamSide::Player), 0);
  EXPECT_EQ(f.scene().score->GetScore(TeamSide::Enemy), 0);
  EXPECT_EQ(f.LiveCamera(), "StartCam");
  const StartScene& lineUp = *f.scene().startScene;
  EXPECT_NE(lineUp.characterC.Get(), nullptr);
  EXPECT_NE(lineUp.characterL.Get(), nullptr);
  EXPECT_NE(lineUp.characterR.Get(), nullptr);
  EXPECT_EQ(f.player().Character(), nullptr);  // nobody is controlled before the first kick-off
}

// A kick-off by the human has no time limit: the match stays in Engagement, with the clock full,
// until the pass button is pressed.
TEST(MatchManager, TheHumanKicksOffAndTheClockWaitsForItsPass) {
  SceneFixture f;
  f.Play();
  ASSERT_EQ(f.game().state(), States::Playing);
  EXPECT_EQ(f.match().matchState(), MatchState::Engagement);
  BaseCharacter& centre = f.character(TeamSide::Player, Role::Center);
  EXPECT_EQ(f.player().Character(), &centre);
  EXPECT_EQ(f.ball().currentCharacter(), &centre);
  EXPECT_TRUE(HudShown(f));
  EXPECT_FALSE(HalfTimeShown(f));

  // Five seconds is longer than the three after which the computer's kick-off passes by itself, so
  // a human kick-off driven by the same delay would show up here.
  f.harness().StepSeconds(5.0f);
  EXPECT_EQ(f.match().matchState(), MatchState::Engagement);
  EXPECT_FLOAT_EQ(f.scene().timer->DurationLeft(), f.match().matchDuration);

  // The pass does two things at once: it moves the match from Engagement to Playing and it sets
  // the clock going.
  f.Press("MenuGame/PlayerUI/BPass");
  EXPECT_EQ(f.match().matchState(), MatchState::Playing);
  EXPECT_EQ(f.ball().lastCharacter(), &centre);  // the pass left the centre
  f.harness().StepSeconds(1.0f);
  // The clock moves in whole frames, so the second that has passed is compared with a small
  // tolerance.
  EXPECT_NEAR(f.scene().timer->DurationLeft(), f.match().matchDuration - 1.0f, 0.05f);
  EXPECT_EQ(f.errorCount(), 0u) << f.ErrorText();
}

// CheckIfEngagement acts on the current match state. In Start it changes nothing, and in
// Engagement it switches to Playing and starts the clock, even though no pass has been made here.
TEST(MatchManager, CheckIfEngagementStartsPlayOnlyFromAKickOff) {
  SceneFixture f;
  f.Start();
  f.match().CheckIfEngagement();  // Start: nothing
  EXPECT_EQ(f.match().matchState(), MatchState::Start);
  EXPECT_FALSE(f.scene().timer->HasRoutine());
  // The play button takes the match from Start to Engagement, which is the state the second call
  // needs.
  f.Press("MenuHome/BPlay");
  f.match().CheckIfEngagement();
  EXPECT_EQ(f.match().matchState(), MatchState::Playing);
  EXPECT_TRUE(f.scene().timer->HasRoutine());
}

// PlayBack, called during running play, puts the ball at the Enemy centre and hands the human
// their own centre. Play then resumes without any input.
TEST(MatchManager, TheComputerKicksOffWithAPassThreeSecondsLater) {
  SceneFixture f;
  f.KickOff();
  f.match().PlayBack();
  BaseCharacter& taker = f.character(TeamSide::Enemy, Role::Center);
  EXPECT_EQ(f.match().matchState(), MatchState::Engagement);
  EXPECT_EQ(f.ball().currentCharacter(), &taker);
  EXPECT_EQ(f.player().Character(), &f.character(TeamSide::Player, Role::Center));
  // Read after PlayBack, because the clock has already been started by the first kick-off and need
  // not be full any more.
  const float clock = f.scene().timer->DurationLeft();

  // The two steps close in on the delay from both sides: at 2.9 s nothing may have happened, and
  // at 2.9 + 0.2 = 3.1 s the pass must have been made.
  f.harness().StepSeconds(2.9f);
  EXPECT_EQ(f.match().matchState(), MatchState::Engagement);
  EXPECT_EQ(f.ball().currentCharacter(), &taker);
  EXPECT_FLOAT_EQ(f.scene().timer->DurationLeft(), clock);
  f.harness().StepSeconds(0.2f);
  EXPECT_EQ(f.match().matchState(), MatchState::Playing);
  EXPECT_EQ(f.ball().lastCharacter(), &taker);
  // Only the taker is ruled out. The ball may still be on its way or already with another
  // character.
  EXPECT_NE(f.ball().currentCharacter(), &taker);
  EXPECT_TRUE(f.scene().timer->HasRoutine());
}

// Both sides are tried, each in a fresh scene, because the kick-off goes to the side that conceded
// and the goal is counted for the other one.
TEST(MatchManager, TheSideThatConcededKicksOffFourSecondsAfterTheGoal) {
  for (const TeamSide conceding : {TeamSide::Enemy, TeamSide::Player}) {
    SCOPED_TRACE(ToString(conceding));
    SceneFixture f;
    f.KickOff();
    f.match().GoaledBy(conceding);
    EXPECT_EQ(f.match().matchState(), MatchState::Goal);
    EXPECT_EQ(f.scene().score->GetScore(Other(conceding)), 1);
    EXPECT_EQ(f.scene().score->GetScore(conceding), 0);
    EXPECT_FALSE(f.scene().timer->HasRoutine());
    // The goal has stopped the clock, and this value must still stand just before the kick-off.
    const float clock = f.scene().timer->DurationLeft();

    // The wait is four seconds: 3.9 s is still Goal, and 3.9 + 0.2 = 4.1 s is already Engagement.
    f.harness().StepSeconds(3.9f);
    EXPECT_EQ(f.match().matchState(), MatchState::Goal);
    EXPECT_FLOAT_EQ(f.scene().timer->DurationLeft(), clock);
    f.harness().StepSeconds(0.2f);
    EXPECT_EQ(f.match().matchState(), MatchState::Engagement);
    EXPECT_EQ(f.ball().currentCharacter(), &f.character(conceding, Role::Center));
    EXPECT_EQ(f.errorCount(), 0u) << f.ErrorText();
  }
}

// The deciding goal skips the usual wait. The result, the final score, the reset of the live score
// and the change of screens are all checked without stepping a frame, so they must happen inside
// the GoaledBy call.
TEST(MatchManager, TheGoalThatReachesTheGoalsToWinEndsTheMatchInsideTheGoal) {
  struct Case {
    TeamSide scorer;
    States result;
    // The level starts at 1. A win raises it to 2, and a loss leaves it as it was.
    int levelAfter;
  };
  for (const Case& test : {Case{TeamSide::Player, States::Win, 2}, Case{TeamSide::Enemy, States::Lose, 1}}) {
    SCOPED_TRACE(ToString(test.scorer));
    SceneFixture f;
    f.KickOff();
    WinningGoal(f, test.scorer);
    EXPECT_EQ(f.match().matchState(), MatchState::End);
    EXPECT_EQ(f.game().state(), test.result);
    // The final score is kept apart from the live one. It has to be taken before the live score is
    // reset, or the result would read 0-0.
    EXPECT_EQ(f.match().finalScore(test.scorer), f.match().nbGoalsToWin);
    EXPECT_EQ(f.match().finalScore(Other(test.scorer)), 0);
    EXPECT_EQ(f.scene().score->GetScore(test.scorer), 0);  // reset once the result is kept
    EXPECT_FALSE(f.scene().timer->HasRoutine());
    EXPECT_FALSE(HudShown(f));
    EXPECT_TRUE(HalfTimeShown(f));
    EXPECT_EQ(f.scene().shell.halfTime->displayText->text, "");  // shown without the half-time sequence
    EXPECT_EQ(f.scene().store->GetLevel(), test.levelAfter);

    // Ten seconds is well past the four of an ordinary goal, so a kick-off still pending from the
    // deciding goal would have changed the state by now.
    f.harness().StepSeconds(10.0f);  // no kick-off follows
    EXPECT_EQ(f.match().matchState(), MatchState::End);
    EXPECT_EQ(f.game().state(), test.result);
    EXPECT_EQ(f.errorCount(), 0u) << f.ErrorText();
  }
}

// When time runs out the human needs strictly more goals than the Enemy, so a draw such as 2-2 or
// 0-0 counts as a loss.
TEST(MatchManager, TheClockRunningOutWinsOnlyWithMoreGoals) {
  struct Case {
    int player;
    int enemy;
    States result;
  };
  for (const Case& test :
       {Case{1, 0, States::Win}, Case{2, 2, States::Lose}, Case{0, 0, States::Lose}, Case{0, 3, States::Lose}}) {
    SCOPED_TRACE(testing::Message() << test.player << "-" << test.enemy);
    SceneFixture f;
    f.KickOff();
    f.scene().score->ChangeScoreValue(TeamSide::Player, test.player);
    f.scene().score->ChangeScoreValue(TeamSide::Enemy, test.enemy);
    // A clock at 0.1 s is already below half. Without this flag the match would go to half time
    // instead of running out.
    f.match().alreadyHalfTimeHappened = true;
    f.scene().timer->SetDurationLeft(0.1f);
    // The frame limit turns a match that never ends into a failure here and not an endless loop.
    ASSERT_TRUE(f.harness().StepUntil([&] { return f.game().state() != States::Playing; }, 30));
    EXPECT_EQ(f.game().state(), test.result);
    EXPECT_EQ(f.match().matchState(), MatchState::End);
    EXPECT_EQ(f.match().finalScore(TeamSide::Player), test.player);
    EXPECT_EQ(f.match().finalScore(TeamSide::Enemy), test.enemy);
  }
}

// Half time is triggered by the clock passing half of matchDuration, and alreadyHalfTimeHappened
// keeps it from coming again while the rest of the time runs down.
TEST(MatchManager, HalfTimeComesOnceAtHalfTheClockAndTheComputerKicksOffTheSecondHalf) {
  SceneFixture f;
  f.KickOff();
  const float half = f.match().matchDuration * 0.5f;
  // Sets the clock just above half, so the match is still Playing on the next line and crosses the
  // mark a few frames later.
  f.scene().timer->SetDurationLeft(half + 0.1f);
  EXPECT_EQ(f.match().matchState(), MatchState::Playing);
  ASSERT_TRUE(f.harness().StepUntil([&] { return f.match().matchState() == MatchState::HalfTime; }, 30));
  EXPECT_TRUE(f.match().alreadyHalfTimeHappened);
  // The clock goes down a frame at a time and may stop slightly below the mark, so equality cannot
  // be asked for.
  EXPECT_LE(f.scene().timer->DurationLeft(), half);
  EXPECT_FALSE(f.scene().timer->HasRoutine());
  EXPECT_TRUE(HalfTimeShown(f));
  EXPECT_FALSE(HudShown(f));

  f.harness().StepSeconds(3.5f);  // the play-on button has popped in
  f.Press("MenuGame/HalfTimeUI/Next/BPlayOn");
  EXPECT_EQ(f.match().matchState(), MatchState::Engagement);
  EXPECT_EQ(f.ball().currentCharacter(), &f.character(TeamSide::Enemy, Role::Center));
  EXPECT_FALSE(HalfTimeShown(f));
  EXPECT_TRUE(HudShown(f));
  // About three of these five seconds go to the computer's kick-off, with the clock standing
  // still. Some two seconds of play remain, which is why the clock must then be more than one
  // second below half.
  f.harness().StepSeconds(5.0f);
  EXPECT_EQ(f.match().matchState(), MatchState::Playing);  // no second half time below half
  EXPECT_LT(f.scene().timer->DurationLeft(), half - 1.0f);
  EXPECT_EQ(f.errorCount(), 0u) << f.ErrorText();
}

// The back button is pressed with each kind of delayed kick-off outstanding. The new match must
// then behave like a first one, both on the home screen and after play is pressed.
TEST(MatchManager, BackToHomeDropsThePendingKickOffAndSetsAFreshMatchUp) {
  // A kick-off still pending when the match is abandoned must not reach the next match: the
  // goal's would hand the ball to the Enemy, the computer's would start play on its own.
  struct Case {
    const char* name;
    void (*pending)(SceneFixture&);
  };
  const Case cases[] = {
      {"after a goal",
       [](SceneFixture& f) {
         f.scene().score->ChangeScoreValue(TeamSide::Player, 2);
         f.match().GoaledBy(TeamSide::Enemy);  // 3-0, the Enemy kick-off is pending
       }},
      {"during the computer's kick-off", [](SceneFixture& f) { f.match().PlayBack(); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SceneFixture f;
    f.KickOff();
    test.pending(f);
    // Kept only to compare addresses. It must not be dereferenced after the back button, since the
    // team it belongs to has been replaced by then.
    const BaseCharacter* oldCentre = &f.character(TeamSide::Player, Role::Center);

    f.Press("MenuGame/BBack");
    EXPECT_EQ(f.game().state(), States::Home);
    EXPECT_EQ(f.match().matchState(), MatchState::Start);
    EXPECT_EQ(f.scene().score->GetScore(TeamSide::Player), 0);  // the next match starts at 0-0
    EXPECT_EQ(ScoreShown(f, "Player"), "0");
    EXPECT_EQ(ScoreShown(f, "Enemy"), "0");
    EXPECT_FLOAT_EQ(f.scene().timer->DurationLeft(), f.match().matchDuration);
    EXPECT_NE(&f.character(TeamSide::Player, Role::Center), oldCentre);  // a new team was spawned
    f.harness().StepSeconds(1.0f);
    EXPECT_EQ(f.match().matchState(), MatchState::Start);
    // The old kick-off taker, still standing on the spot the ball went back to, never gets it.
    ASSERT_NE(f.game().ball.Get(), nullptr);
    EXPECT_EQ(f.ball().currentCharacter(), nullptr);

    f.Press("MenuHome/BPlay");
    // Longer than both delays, four seconds after a goal and three for the computer's kick-off, so
    // anything left over from the abandoned match would have fired.
    f.harness().StepSeconds(5.0f);
    EXPECT_EQ(f.match().matchState(), MatchState::Engagement);  // still waiting for the human's pass
    EXPECT_EQ(f.ball().currentCharacter(), &f.character(TeamSide::Player, Role::Center));
    EXPECT_FLOAT_EQ(f.scene().timer->DurationLeft(), f.match().matchDuration);
    // Leaving is neither a win nor a loss, even at 3-0, so the level does not move.
    EXPECT_EQ(f.scene().store->GetLevel(), 1);
    EXPECT_EQ(f.errorCount(), 0u) << f.ErrorText();
  }
}

// The win raises the level to 2, and coming home through the win screen sets the match up again
// from map number 1, since map numbers start at 0.
TEST(MatchManager, AfterAWinTheNextMatchMeetsTheOpponentAndPitchOfTheNewLevelsMap) {
  SceneFixture f;
  f.KickOff();
  // Sharing ownership keeps the first record alive after its map is gone, so a new record cannot
  // turn up at the same address and spoil the comparison below.
  const std::shared_ptr<const TeamMainData> firstOpponent = f.game().map()->adversaryData;
  WinningGoal(f, TeamSide::Player);
  f.harness().StepFrames(2);
  f.Press("MenuWin/BNext");
  ASSERT_EQ(f.game().state(), States::Home);
  const Map* map = f.game().map();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->number, 1);
  EXPECT_NE(map->adversaryData, firstOpponent);
  EXPECT_EQ(f.team(TeamSide::Enemy).teamMainData(), map->adversaryData);
  EXPECT_EQ(PitchOffset(f), ResourcesManager::GetOffset(map->terrainColor));
}

// Each way of stopping play is started with casting mode open and time slowed. The mode must be
// closed, time back at full speed and listeners told exactly once.
TEST(MatchManager, EveryStopOfPlayClosesCastingMode) {
  struct Case {
    const char* name;
    void (*stop)(SceneFixture&);
  };
  const Case cases[] = {
      {"goal", [](SceneFixture& f) { f.match().GoaledBy(TeamSide::Enemy); }},
      {"half time",
       [](SceneFixture& f) {
         f.scene().timer->SetDurationLeft(f.match().matchDuration * 0.5f + 0.01f);
         // The result of StepUntil is not checked here. If half time never came, casting mode
         // would still be open and the checks after the stop would fail.
         f.harness().StepUntil([&] { return f.match().matchState() == MatchState::HalfTime; }, 200);
       }},
      {"end", [](SceneFixture& f) { WinningGoal(f, TeamSide::Enemy); }},
      {"back", [](SceneFixture& f) { f.Press("MenuGame/BBack"); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SceneFixture f;
    f.KickOff();
    int closed = 0;
    auto& probe = f.world().CreateObject("Probe").AddComponent<Probe>();
    // PowerCasted reports true on opening and false on closing, and only the false ones are
    // counted, so opening the mode leaves the count at 0.
    f.player().PowerCasted.Add(&probe, std::function<void(bool)>([&](bool open) { closed += open ? 0 : 1; }));
    f.player().CastPower();
    f.harness().StepFrames(2);
    // Makes sure the mode has really slowed time before the stop, otherwise the checks that it
    // ends would prove nothing.
    ASSERT_FLOAT_EQ(f.world().time().wantedTimeScale(), Player::kCastTimeScale);

    test.stop(f);
    EXPECT_FALSE(f.player().castingPower);
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(f.world().time().wantedTimeScale(), 1.0f);
    EXPECT_NE(f.match().matchState(), MatchState::Playing);
  }
}

// The casts make values outside the enumerators. Each handler must throw and name its own
// parameter, so the error tells which state was bad.
TEST(MatchManager, OutOfRangeStatesAreRefusedByName) {
  SceneFixture f;
  f.Start();
  try {
    f.match().OnGameStateChanged(static_cast<States>(9));
    // Reached only when the call returned normally, so a missing exception is reported as a
    // failure.
    ADD_FAILURE() << "no error";
  } catch (const engine::ArgumentOutOfRange& error) {
    EXPECT_EQ(error.argument(), "state");
  }
  try {
    f.match().OnMatchStateChanged(static_cast<MatchState>(7));
    ADD_FAILURE() << "no error";
  } catch (const engine::ArgumentOutOfRange& error) {
    EXPECT_EQ(error.argument(), "matchState");
  }
  // Default is a valid enumerator but no team is kept under it, so the lookup fails with a missing
  // key and not with a range error.
  EXPECT_THROW(f.match().GetTeamManager(TeamSide::Default), engine::MissingKey);
}

}  // namespace
}  // namespace Korvath
