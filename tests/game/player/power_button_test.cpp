#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/match/game.h"
#include "game/player/player_ui.h"
#include "game/player/power_button.h"
#include "game/teams/team_manager.h"
#include "tests/game/shell_support/shell_fixture.h"
#include "tests/game/support/match_stand_in.h"
#include "tests/game/support/player_stand_in.h"

namespace Korvath {
namespace {

class PowerButtonTest : public ::testing::Test {
 protected:
  /// The human team kicks off; `kickOffCharge` (a ratio of the maximum) is what its kick-off pass
  /// charged before play starts and the button is shown for the first time.
  explicit PowerButtonTest(float kickOffCharge = 0.0f) : f(ShellFixtureOptions().Interval(1000.0f)) {
    f.Start();
    f.match().SpawnTeams();
    f.Press("MenuHome/BPlay");
    f.match().match().PrepareMatchEngagement(TeamSide::Player);
    // Charged before play starts, so the button's first frame already finds the charge. With the
    // default of 0 the setter is not called at all.
    if (kickOffCharge > 0.0f) Charge(kickOffCharge);
    f.match().match().SetMatchState(MatchState::Playing);
    f.harness().StepFrames(2);  // the power button's first frame
  }

  PowerButton& power() const { return *f.shell().hud->powerUI; }
  engine::ui::Button& button() const { return *power().button; }
  float Scale() const { return power().transform().localScale().x; }
  /// Sets the human team's charge to `ratio` of its maximum.
  void Charge(float ratio) {
    TeamManager& team = f.match().team(TeamSide::Player);
    // The ratio is not clamped here: 1.5 asks for one and a half times the maximum, which the fill
    // test relies on.
    team.SetPowerCharge(ratio * team.powerChargeMax());
  }

  ShellFixture f;
};

TEST_F(PowerButtonTest, TheChargeDrivesFillScaleAndUsability) {
  struct Case {
    float ratio;
    bool usable;
    float scaleAfter;  // once the 0.5 s tweens are over
  };
  // The rows share one button and their order matters. A full charge grows it to 2, and 0.25
  // leaves it there although the same kind of partial charge kept it at 1 in the first row. Only
  // emptying brings it back to 1.
  const Case cases[] = {
      {0.5f, true, 1.0f}, {1.0f, true, 2.0f}, {1.5f, true, 2.0f}, {0.25f, true, 2.0f}, {0.0f, false, 1.0f}};
  EXPECT_FALSE(button().interactable);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    Charge(c.ratio);
    EXPECT_EQ(button().interactable, c.usable);
    f.harness().StepSeconds(PowerButton::kTweenSeconds + 0.05f);
    // An overcharge of 1.5 is expected to show as a full image, hence the cap at 1.
    EXPECT_NEAR(power().ImageToFillIcon->fillAmount(), std::min(c.ratio, 1.0f), 1e-4f);
    EXPECT_NEAR(power().ImageToFillBack->fillAmount(), std::min(c.ratio, 1.0f), 1e-4f);
    EXPECT_NEAR(Scale(), c.scaleAfter, 1e-4f);
  }
}

TEST_F(PowerButtonTest, ANewChargeCompletesTheRunningTweensFirst) {
  Charge(1.0f);
  // One frame is enough to start the growth but not to finish it, so the next charge arrives in
  // the middle of a tween.
  f.harness().StepFrames(1);
  EXPECT_LT(Scale(), 2.0f);
  Charge(0.5f);  // the growth completes at once, then the punch runs around the full size
  EXPECT_NEAR(Scale(), 2.0f, 1e-4f);
  EXPECT_NEAR(power().ImageToFillIcon->fillAmount(), 1.0f, 1e-4f);
  f.harness().StepFrames(3);
  // The fill has left 1.0 on its way to 0.5, so the new tween is running and did not jump to its
  // end.
  EXPECT_LT(power().ImageToFillIcon->fillAmount(), 1.0f);
}

TEST_F(PowerButtonTest, ShowingTheHudAgainKeepsTheButtonUsableExactlyWhileCharged) {
  PlayerUI& hud = *f.shell().hud;
  for (const float ratio : {1.0f, 0.4f, 0.0f}) {
    SCOPED_TRACE(ratio);
    Charge(ratio);
    hud.ShowUI(false);
    hud.ShowUI(true);
    EXPECT_EQ(button().interactable, ratio > 0.0f);
  }
}

TEST_F(PowerButtonTest, ATapOpensCastingModeOnce) {
  PlayerStandIn& player = f.match().player();
  f.Press("MenuGame/PlayerUI/BPower");  // empty: not usable
  EXPECT_FALSE(player.castingPower);

  Charge(0.5f);
  f.Press("MenuGame/PlayerUI/BPower");
  EXPECT_TRUE(player.castingPower);
  EXPECT_FALSE(button().interactable);
  // Cleared by hand so that a second tap getting through would be visible. The first tap made the
  // button unusable, so the flag stays false.
  player.castingPower = false;
  f.Press("MenuGame/PlayerUI/BPower");
  EXPECT_FALSE(player.castingPower);
}

class PowerButtonChargedAtKickOff : public PowerButtonTest {
 protected:
  // TEST_F builds its fixture without arguments, so the kick-off charge has to be supplied through
  // a derived class.
  PowerButtonChargedAtKickOff() : PowerButtonTest(0.1f) {}
};

TEST_F(PowerButtonChargedAtKickOff, TheFirstShowingStartsFromTheChargeAlreadyMade) {
  EXPECT_TRUE(button().interactable);
  f.harness().StepSeconds(PowerButton::kTweenSeconds + 0.05f);
  EXPECT_NEAR(power().ImageToFillIcon->fillAmount(), 0.1f, 1e-4f);
  EXPECT_NEAR(power().ImageToFillBack->fillAmount(), 0.1f, 1e-4f);
  f.Press("MenuGame/PlayerUI/BPower");
  EXPECT_TRUE(f.match().player().castingPower);
}

}  // namespace
}  // namespace Korvath
