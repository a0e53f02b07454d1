// The casting panel on the assembled first scene: its three hand-sign buttons, each usable once
// per opening, build the combination in tap order and hand it to the caster's spell casting.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/player/hand_button.h"
#include "game/player/player.h"
#include "game/player/player_ui.h"
#include "game/teams/base_character.h"
#include "game/teams/team_manager.h"
#include "tests/game/scene_support/recording_abilities.h"
#include "tests/game/scene_support/scene_fixture.h"

namespace Korvath {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class HandSignPanelTest : public ::testing::Test {
 protected:
  HandSignPanelTest() {
    f.KickOff();
    abilities = &RecordingAbilities::On(*f.player().Character());
  }

  PowerUI& panel() const { return *f.scene().spells.panel; }
  /// The panel's button entering `sign`.
  engine::ui::Button& Sign(int sign) const {
    for (HandButton* hand : {panel().handButtonA.Get(), panel().handButtonB.Get(), panel().handButtonC.Get()}) {
      if (hand->HandID == sign) return *hand->button;
    }
    throw std::runtime_error("no hand button for sign " + std::to_string(sign));
  }
  /// Charges the human side and taps the power button, as a player opens casting mode.
  void Open() {
    TeamManager& team = f.team(TeamSide::Player);
    team.SetPowerCharge(team.powerChargeMax() * 0.5f);
    f.harness().StepFrames(1);
    f.Press("MenuGame/PlayerUI/BPower");
    f.harness().StepFrames(1);  // a person sees the panel before tapping it
  }
  bool PanelShown() const { return panel().gameObject().activeInHierarchy(); }
  bool HudShown() const { return f.scene().shell.hud->gameObject().activeInHierarchy(); }

  SceneFixture f;
  RecordingAbilities* abilities = nullptr;
};

TEST_F(HandSignPanelTest, ThePanelShowsExactlyWhileCastingModeIsOpenInsteadOfTheHud) {
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(HudShown());
  Sign(1).Click();  // hidden: the tap reaches nothing
  EXPECT_THAT(f.player().combinationList(), IsEmpty());

  Open();
  ASSERT_TRUE(f.player().castingPower);
  EXPECT_TRUE(PanelShown());
  EXPECT_FALSE(HudShown());
  f.player().LeaveCastPowerUI();
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(HudShown());
}

TEST_F(HandSignPanelTest, SignsReachTheCastInTapOrderAndEachButtonWorksOncePerOpening) {
  Open();
  Sign(2).Click();
  EXPECT_FALSE(Sign(2).interactable);
  EXPECT_TRUE(Sign(1).interactable);
  Sign(2).Click();  // greyed out: no second 2
  EXPECT_THAT(f.player().combinationList(), ElementsAre(2));
  Sign(1).Click();
  EXPECT_FALSE(Sign(1).interactable);
  EXPECT_THAT(abilities->casts, IsEmpty());
  Sign(3).Click();
  EXPECT_THAT(abilities->casts, ElementsAre(glm::vec3(2.0f, 1.0f, 3.0f)));
  EXPECT_FALSE(f.player().castingPower);
  EXPECT_FALSE(PanelShown());

  // The next opening makes all three usable again, whatever the last one left.
  Open();
  for (int sign : {1, 2, 3}) EXPECT_TRUE(Sign(sign).interactable) << sign;
  Sign(3).Click();
  f.player().LeaveCastPowerUI();  // abandoned with one sign entered
  Open();
  for (int sign : {1, 2, 3}) EXPECT_TRUE(Sign(sign).interactable) << sign;
  EXPECT_THAT(f.player().combinationList(), IsEmpty());
}

TEST_F(HandSignPanelTest, EachOfTheSixOrderingsOfThePanelsSignsIsACombination) {
  std::vector<glm::vec3> expected;
  const std::vector<std::vector<int>> orders = {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}};
  for (const std::vector<int>& order : orders) {
    Open();
    for (int sign : order) Sign(sign).Click();
    expected.emplace_back(order[0], order[1], order[2]);
  }
  EXPECT_EQ(abilities->casts, expected);
}

}  // namespace
}  // namespace Korvath
