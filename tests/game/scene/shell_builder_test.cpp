/*
 * Builds the menus and the in-match display from the layout data on disk, then checks the
 * references between them. Each expected object is reached by two routes, through the pointers in
 * the returned scene and by path under the canvas, and both must end at the same component.
 * Labels, sorting order, dead zone and colour are compared with the loaded layout instead of
 * literals, so editing the data does not break the test. No frame is stepped, so the checks see
 * exactly the state the builder leaves behind.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "game/match/game.h"
#include "game/match/kx_score_ui.h"
#include "game/match/kx_timer_ui.h"
#include "game/match/menu_game.h"
#include "game/match/menu_home.h"
#include "game/match/menu_lose.h"
#include "game/match/menu_win.h"
#include "game/player/action_button.h"
#include "game/player/half_time_ui.h"
#include "game/player/player_ui.h"
#include "game/player/power_button.h"
#include "game/scene/shell_builder.h"
#include "game/scene/shell_layout.h"

namespace Korvath {
namespace {

const std::filesystem::path kData = SHURIKEN_DATA_DIR;

TEST(ShellBuilder, WiresEveryWidgetEveryWidgetAndShowsNoMenuBeforeTheGameDoes) {
  engine::testing::Harness h;
  const ShellLayout layout = ShellLayout::Load(kData);
  const ShellScene shell = ShellBuilder::Build(h.world(), layout);
  engine::GameObject& canvas = shell.canvas->gameObject();
  EXPECT_EQ(shell.canvas->sortingOrder, layout.menus.sortingOrder);
  // Callers use the result at once, so a missing object throws with its path, and gtest reports
  // that as the failure. An ASSERT would not compile here, because it needs a function returning
  // void.
  auto at = [&](const char* path) -> engine::GameObject& {
    engine::GameObject* found = canvas.FindPath(path);
    if (!found) throw std::runtime_error(std::string("no object ") + path);
    return *found;
  };

  const Game& game = *shell.game;
  EXPECT_EQ(game.menuHome.Get(), at("MenuHome").GetComponent<MenuHome>());
  EXPECT_EQ(game.menuGame.Get(), at("MenuGame").GetComponent<MenuGame>());
  EXPECT_EQ(game.menuLose.Get(), at("MenuLose").GetComponent<MenuLose>());
  EXPECT_EQ(game.menuWin.Get(), at("MenuWin").GetComponent<MenuWin>());
  // Being inactive is not enough: a menu that was woken during the build and then switched off
  // would pass the first check and fail the second. Asking for the base class lets one loop cover
  // four menu types.
  for (const char* menu : {"MenuHome", "MenuGame", "MenuLose", "MenuWin"}) {
    EXPECT_FALSE(at(menu).activeSelf()) << menu;
    EXPECT_FALSE(at(menu).GetComponent<KXBehaviour>()->awoken()) << menu;
  }
  EXPECT_EQ(shell.home->bPlay.Get(), at("MenuHome/BPlay").GetComponent<engine::ui::Button>());
  EXPECT_EQ(shell.home->bSetting.Get(), at("MenuHome/BSetting").GetComponent<engine::ui::Button>());
  EXPECT_EQ(shell.inMatch->bBack.Get(), at("MenuGame/BBack").GetComponent<engine::ui::Button>());
  EXPECT_EQ(shell.lose->bRetry.Get(), at("MenuLose/BRetry").GetComponent<engine::ui::Button>());
  EXPECT_EQ(shell.win->bNext.Get(), at("MenuWin/BNext").GetComponent<engine::ui::Button>());
  // The label is still the raw text of the layout, MENU_PLAY in the shipped data.
  EXPECT_EQ(at("MenuHome/BPlay/Label").GetComponent<engine::ui::Text>()->text, layout.menus.play.label);

  const PlayerUI& hud = *shell.hud;
  EXPECT_EQ(shell.inMatch->playerUI.Get(), &hud);
  EXPECT_EQ(shell.inMatch->HalfTimeUi.Get(), shell.halfTime);
  EXPECT_EQ(hud.joystick.Get(), at("MenuGame/PlayerUI/Joystick").GetComponent<engine::ui::Joystick>());
  EXPECT_FLOAT_EQ(hud.joystick->deadZone, layout.hud.deadZone);
  struct Action {
    const char* path;
    const ActionButton* button;
  };
  for (const Action& a :
       {Action{"MenuGame/PlayerUI/BPass", hud.passUI.Get()}, Action{"MenuGame/PlayerUI/BShoot", hud.shootUI.Get()},
        Action{"MenuGame/PlayerUI/BTackle", hud.tackleUI.Get()}}) {
    SCOPED_TRACE(a.path);
    ASSERT_NE(a.button, nullptr);
    // Comparing addresses of game objects catches swapped buttons, for instance the pass reference
    // pointing at the shoot button, which a null check would let through.
    EXPECT_EQ(&a.button->gameObject(), &at(a.path));
    EXPECT_EQ(a.button->button.Get(), at(a.path).GetComponent<engine::ui::Button>());
    // This reads the button's own flag. Its menu is inactive too, so asking whether it is active
    // in the hierarchy would give false whatever the builder had done.
    EXPECT_FALSE(at(a.path).activeSelf());
  }
  const PowerButton& power = *hud.powerUI;
  EXPECT_EQ(&power.gameObject(), &at("MenuGame/PlayerUI/BPower"));
  EXPECT_EQ(power.ImageToFillIcon.Get(), at("MenuGame/PlayerUI/BPower/FillIcon").GetComponent<engine::ui::Image>());
  EXPECT_EQ(power.ImageToFillBack.Get(), at("MenuGame/PlayerUI/BPower/FillBack").GetComponent<engine::ui::Image>());
  EXPECT_EQ(power.ImageToFillIcon->type, engine::ui::ImageType::Filled);

  EXPECT_EQ(shell.score->_playerScoreText.Get(), at("MenuGame/Score/Player").GetComponent<engine::ui::Text>());
  EXPECT_EQ(shell.score->_enemyScoreText.Get(), at("MenuGame/Score/Enemy").GetComponent<engine::ui::Text>());
  EXPECT_EQ(shell.clock->imageToFill.Get(), at("MenuGame/Clock/Fill").GetComponent<engine::ui::Image>());

  const HalfTimeUI& halfTime = *shell.halfTime;
  EXPECT_FALSE(at("MenuGame/HalfTimeUI").activeSelf());
  EXPECT_EQ(halfTime.playBackButton.Get(), at("MenuGame/HalfTimeUI/Next/BPlayOn").GetComponent<engine::ui::Button>());
  EXPECT_EQ(halfTime.displayText.Get(), at("MenuGame/HalfTimeUI/Title/Text").GetComponent<engine::ui::Text>());
  EXPECT_EQ(halfTime.blueColor, layout.halfTime.blueColor);
  for (const engine::ui::CanvasGroup* group : {halfTime.canvasGroup.Get(), halfTime.nextCanvasGroup.Get()}) {
    // Guards the dereference below. Both groups must start fully transparent.
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha(), 0.0f);  // brought in by the half-time sequence
  }
}

}  // namespace
}  // namespace Korvath
