#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/joystick.h"
#include "game/match/ball_script.h"
#include "game/match/game.h"
#include "game/player/action_button.h"
#include "game/player/player_ui.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"
#include "tests/game/shell_support/shell_fixture.h"
#include "tests/game/support/match_stand_in.h"
#include "tests/game/support/player_stand_in.h"

namespace Korvath {
namespace {

constexpr const char* kHud = "MenuGame/PlayerUI/";

class Hud : public ::testing::Test {
 public:
  Hud() : f(ShellFixtureOptions().Interval(1000.0f)) {}

  /// Home, both teams spawned, Play pressed, then a kick-off for `side`.
  void KickOff(TeamSide side) {
    f.Start();
    f.match().SpawnTeams();
    f.Press("MenuHome/BPlay");
    match().PrepareMatchEngagement(side);
    f.harness().StepFrames(1);
  }
  /// The HUD's buttons that are shown, in the order pass, shoot, tackle, power.
  std::string Shown() const {
    std::string shown;
    for (const char* name : {"BPass", "BShoot", "BTackle", "BPower"}) {
      const engine::GameObject* button = f.shell().canvas->gameObject().FindPath(std::string(kHud) + name);
      if (button && button->activeSelf()) shown += std::string(shown.empty() ? "" : " ") + name;
    }
    return shown;
  }
  engine::ui::Button& ButtonOf(const char* name) const { return f.ButtonAt(std::string(kHud) + name); }
  PlayerUI& hud() const { return *f.shell().hud; }
  MatchStandIn& match() { return f.match().match(); }
  TeamManager& humans() { return f.match().team(TeamSide::Player); }
  BaseCharacter& controlled() { return *f.match().player().Character(); }
  /// The buttons shown in play for the human team's current state.
  std::string ForTeamState() {
    switch (humans().teamState()) {
      case TeamState::Attack:
        return "BPass BPower";
      case TeamState::Defense:
        return "BTackle BPower";
      default:
        return "BPower";
    }
  }

  ShellFixture f;
};

TEST_F(Hud, TheHumanKickOffOffersOnlyThePassWhichPassesAndStartsPlay) {
  KickOff(TeamSide::Player);
  ASSERT_EQ(match().matchState(), MatchState::Engagement);
  EXPECT_EQ(Shown(), "BPass");
  EXPECT_EQ(humans().PassCoolDown, 0.0f);

  f.Press(std::string(kHud) + "BPass");
  EXPECT_GT(humans().PassCoolDown, 2.9f);  // the controlled character passed
  EXPECT_EQ(match().matchState(), MatchState::Playing);
  f.harness().StepFrames(1);
  EXPECT_THAT(Shown(), ::testing::HasSubstr("BPower"));
  EXPECT_EQ(f.world().errors().count(), 0);
}

TEST_F(Hud, TheComputerKickOffShowsNoActionButtonUntilPlayStarts) {
  KickOff(TeamSide::Player);
  match().SetMatchState(MatchState::Playing);
  ASSERT_EQ(Shown(), "BPass BPower");

  match().SetMatchState(MatchState::Goal);
  match().PrepareMatchEngagement(TeamSide::Enemy);
  // Control changes and team states arriving during the computer's kick-off show nothing.
  f.match().player().PlayerControlChanged.Raise(&controlled());
  humans().TeamStateChanged.Raise(TeamState::Attack);
  f.match().player().ShootPossible.Raise(false);
  EXPECT_EQ(match().matchState(), MatchState::Engagement);
  EXPECT_EQ(Shown(), "");

  ASSERT_TRUE(f.match().RunUntilPlaying(MatchStandIn::kComputerKickOffDelay + 1.0f));
  EXPECT_EQ(Shown(), ForTeamState());
}

TEST_F(Hud, TheActionButtonFollowsTheTeamStateAndTheShootChances) {
  KickOff(TeamSide::Player);
  match().SetMatchState(MatchState::Playing);
  struct Step {
    const char* what;
    std::function<void(Hud&)> act;
    const char* shown;
  };
  const Step steps[] = {
      {"Defense", [](Hud& t) { t.humans().SetTeamState(TeamState::Defense); }, "BTackle BPower"},
      {"Attack", [](Hud& t) { t.humans().SetTeamState(TeamState::Attack); }, "BPass BPower"},
      {"Recuperation", [](Hud& t) { t.humans().SetTeamState(TeamState::Recuperation); }, "BPower"},
      {"Default keeps none", [](Hud& t) { t.humans().SetTeamState(TeamState::Default); }, "BPower"},
      {"shot possible", [](Hud& t) { t.f.match().player().ShootPossible.Raise(true); }, "BShoot BPower"},
      {"control change", [](Hud& t) { t.f.match().player().PlayerControlChanged.Raise(&t.controlled()); },
       "BShoot BPower"},
      {"shot gone while the team state is Default: the shot stays offered",
       [](Hud& t) { t.f.match().player().ShootPossible.Raise(false); }, "BShoot BPower"},
      {"shot again, then gone in attack: the pass",
       [](Hud& t) {
         t.humans().SetTeamState(TeamState::Attack);
         t.f.match().player().ShootPossible.Raise(true);
         t.f.match().player().ShootPossible.Raise(false);
       },
       "BPass BPower"},
      {"Defense again", [](Hud& t) { t.humans().SetTeamState(TeamState::Defense); }, "BTackle BPower"},
      {"Default keeps tackle", [](Hud& t) { t.humans().SetTeamState(TeamState::Default); }, "BTackle BPower"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(*this);
    EXPECT_EQ(Shown(), step.shown);
  }
}

TEST_F(Hud, ShootAndTackleWorkOncePerShowingWhilePassWorksAtEveryTap) {
  KickOff(TeamSide::Player);
  match().SetMatchState(MatchState::Playing);  // the centre still holds the ball
  f.harness().StepFrames(1);

  f.match().player().ShootPossible.Raise(true);
  f.harness().StepFrames(1);  // the shoot button's first frame
  f.Press(std::string(kHud) + "BShoot");
  EXPECT_GT(humans().ShootCoolDown, 1.9f);
  EXPECT_FALSE(ButtonOf("BShoot").interactable);
  EXPECT_EQ(Shown(), "BShoot BPower");  // still shown, greyed out
  hud().ShowUI(false);
  hud().ShowUI(true);
  EXPECT_TRUE(ButtonOf("BShoot").interactable);

  humans().SetTeamState(TeamState::Defense);
  f.harness().StepFrames(1);
  f.Press(std::string(kHud) + "BTackle");
  EXPECT_GT(humans().TackleCoolDown, 9.9f);
  EXPECT_FALSE(ButtonOf("BTackle").interactable);
  humans().TackleCoolDown = 0.0f;
  f.Press(std::string(kHud) + "BTackle");
  EXPECT_EQ(humans().TackleCoolDown, 0.0f);

  humans().SetTeamState(TeamState::Attack);
  f.harness().StepFrames(1);
  humans().PassCoolDown = 0.0f;
  hud().ActionPressed();
  EXPECT_GT(humans().PassCoolDown, 2.9f);
  EXPECT_TRUE(ButtonOf("BPass").interactable);  // the pass button stays usable
}

TEST_F(Hud, PlayStoppingStatesHideTheButtonsAndLateTeamStatesDoNotBringThemBack) {
  KickOff(TeamSide::Player);
  for (MatchState stop : {MatchState::Goal, MatchState::HalfTime, MatchState::End, MatchState::Default}) {
    SCOPED_TRACE(ToString(stop));
    match().SetMatchState(MatchState::Playing);
    humans().SetTeamState(TeamState::Attack);
    ASSERT_EQ(Shown(), "BPass BPower");
    match().SetMatchState(stop);
    EXPECT_EQ(Shown(), "");
    humans().TeamStateChanged.Raise(TeamState::Defense);
    f.match().player().ShootPossible.Raise(true);
    EXPECT_EQ(Shown(), "");
  }
}

TEST_F(Hud, AnUnknownMatchStateIsRejectedAndChangesNothing) {
  KickOff(TeamSide::Player);
  try {
    hud().OnMatchStateChanged(static_cast<MatchState>(7));
    ADD_FAILURE() << "no error";
  } catch (const engine::ArgumentOutOfRange& e) {
    EXPECT_EQ(e.argument(), "matchState");
  }
  EXPECT_EQ(Shown(), "BPass");
}

TEST_F(Hud, ActionPressedTapsTheCurrentButtonAndNothingWithoutOne) {
  KickOff(TeamSide::Player);
  hud().ActionPressed();
  EXPECT_EQ(match().matchState(), MatchState::Playing);

  humans().SetTeamState(TeamState::Recuperation);
  humans().PassCoolDown = 0.0f;
  hud().ActionPressed();
  EXPECT_EQ(humans().PassCoolDown, 0.0f);

  humans().SetTeamState(TeamState::Attack);
  f.world().Destroy(f.At(std::string(kHud) + "BPass"));
  f.harness().StepFrames(1);
  EXPECT_EQ(hud().currentActionUI(), nullptr);
  hud().ActionPressed();
  humans().SetTeamState(TeamState::Defense);
  EXPECT_EQ(Shown(), "BTackle BPower");
  EXPECT_EQ(f.world().errors().count(), 0);
}

TEST_F(Hud, DraggingTheJoystickSteersThePlayersInput) {
  KickOff(TeamSide::Player);
  engine::ui::Joystick& stick = *hud().joystick;
  auto& pointers = f.world().Get<engine::ui::EventSystem>();
  const glm::vec2 centre = stick.ScreenPointFor(glm::vec2(0.0f));
  pointers.PointerDown(1, centre);
  for (const glm::vec2 direction : {glm::vec2(0.6f, -0.8f), glm::vec2(0.0f, 0.5f), glm::vec2(-1.0f, 0.0f)}) {
    SCOPED_TRACE(direction.x);
    pointers.PointerMove(1, stick.ScreenPointFor(direction));
    f.harness().StepFrames(1);
    EXPECT_NEAR(f.match().player().Input().x, direction.x, 1e-3f);
    EXPECT_NEAR(f.match().player().Input().y, direction.y, 1e-3f);
  }
  pointers.PointerUp(1, stick.ScreenPointFor(glm::vec2(-1.0f, 0.0f)));
  f.harness().StepFrames(1);
  EXPECT_EQ(f.match().player().Input(), glm::vec2(0.0f));

  // Held when casting mode hides the HUD: the stick is let go, and so is the character.
  pointers.PointerDown(2, centre);
  pointers.PointerMove(2, stick.ScreenPointFor(glm::vec2(0.0f, 1.0f)));
  f.harness().StepFrames(1);
  ASSERT_NEAR(f.match().player().Input().y, 1.0f, 1e-3f);
  f.match().player().PowerCasted.Raise(true);
  f.harness().StepFrames(1);
  EXPECT_EQ(f.match().player().Input(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace Korvath
