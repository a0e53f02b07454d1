/*
 * Builds the game's user interface: a root object with the Game component, and a canvas holding
 * the home, in-match, lose and win screens. Each helper creates elements from its part of the
 * layout and stores the widgets in the fields of the component that uses them. Build collects the
 * results in a ShellScene and gives Game its menus last, once all four exist. The score and clock
 * displays have no source until ConnectScoreAndClock is called with the match's score and timer.
 */
#include "game/scene/shell_builder.h"

#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/match/game.h"
#include "game/match/kx_score.h"
#include "game/match/kx_score_ui.h"
#include "game/match/kx_timer.h"
#include "game/match/kx_timer_ui.h"
#include "game/match/menu_game.h"
#include "game/match/menu_home.h"
#include "game/match/menu_lose.h"
#include "game/match/menu_win.h"
#include "game/player/action_button.h"
#include "game/player/half_time_ui.h"
#include "game/player/player_ui.h"
#include "game/player/power_button.h"
#include "game/scene/shell_layout.h"
#include "game/scene/shell_widgets.h"
#include "game/services/i18n_manager.h"

namespace Korvath {
namespace {

using namespace shell_widgets;

constexpr glm::vec4 kScreenColour{0.02f, 0.05f, 0.12f, 0.85f};
constexpr glm::vec4 kFillBackColour{0.0f, 0.0f, 0.0f, 0.5f};

// Puts the action component on the button's own object and points it back at that button, so the
// caller only has to store the returned action.
template <class T>
T& ActionOn(engine::ui::Button& button) {
  auto& action = button.gameObject().AddComponent<T>();
  action.button = button;
  return action;
}

MenuHome& BuildHome(engine::GameObject& canvas, const MenusLayout& layout) {
  engine::GameObject& screen = Screen(canvas, "MenuHome", false);
  Label(screen, "Title", layout.homeTitle);
  auto& menu = screen.AddComponent<MenuHome>();
  menu.bPlay = Button(screen, "BPlay", layout.play);
  menu.bSetting = Button(screen, "BSetting", layout.setting);
  return menu;
}

// Serves both result screens, which differ in menu type and in the name of their button field. The
// caller therefore passes a pointer to member, such as &MenuLose::bRetry, and the new button is
// stored through it.
template <class M>
M& BuildResult(engine::GameObject& canvas, std::string name, const WidgetLayout& title, const WidgetLayout& action,
               std::string actionName, engine::Ref<engine::ui::Button> M::*field) {
  engine::GameObject& screen = Screen(canvas, std::move(name), false);
  screen.AddComponent<engine::ui::Image>().color = kScreenColour;
  Label(screen, "Title", title);
  auto& menu = screen.AddComponent<M>();
  menu.*field = Button(screen, std::move(actionName), action);
  return menu;
}

PlayerUI& BuildHud(engine::GameObject& menu, const HudLayout& layout) {
  engine::GameObject& hud = Screen(menu, "PlayerUI", true);
  auto& ui = hud.AddComponent<PlayerUI>();

  engine::GameObject& stick = Element(hud, "Joystick", layout.joystick);
  stick.AddComponent<engine::ui::Image>().color = layout.joystick.colour;
  auto& joystick = stick.AddComponent<engine::ui::Joystick>();
  joystick.deadZone = layout.deadZone;
  // A child of the stick, so its layout is relative to the stick and not to the HUD.
  engine::GameObject& handle = Element(stick, "Handle", layout.joystickHandle);
  auto& handleImage = handle.AddComponent<engine::ui::Image>();
  handleImage.color = layout.joystickHandle.colour;
  // The handle lies over the stick's image, so it is kept out of raycasts and touches land on the
  // object that carries the Joystick.
  handleImage.raycastTarget = false;
  joystick.handle = handle.GetComponent<engine::ui::RectTransform>();
  ui.joystick = joystick;

  ui.passUI = ActionOn<OffensiveButton>(Button(hud, "BPass", layout.pass, false));
  ui.shootUI = ActionOn<ShootButton>(Button(hud, "BShoot", layout.shoot, false));
  ui.tackleUI = ActionOn<DefensiveButton>(Button(hud, "BTackle", layout.tackle, false));

  engine::ui::Button& powerButton = Button(hud, "BPower", layout.power, false);
  auto& power = powerButton.gameObject().AddComponent<PowerButton>();
  power.button = powerButton;
  power.ImageToFillBack = RadialFill(powerButton.gameObject(), "FillBack", kFillBackColour);
  power.ImageToFillIcon = RadialFill(powerButton.gameObject(), "FillIcon", layout.power.colour);
  ui.powerUI = power;
  return ui;
}

KxScoreUI& BuildScore(engine::GameObject& menu, const HudLayout& layout) {
  engine::GameObject& object = engine::ui::CreateElement(menu, "Score").gameObject();
  // Stretched over the whole menu so that the two score texts are laid out against the full menu
  // area.
  object.GetComponent<engine::ui::RectTransform>()->Stretch();
  auto& score = object.AddComponent<KxScoreUI>();
  score._playerScoreText = TextOn(Element(object, "Player", layout.playerScore), "0", layout.playerScore.fontSize,
                                  layout.playerScore.colour);
  score._enemyScoreText =
      TextOn(Element(object, "Enemy", layout.enemyScore), "0", layout.enemyScore.fontSize, layout.enemyScore.colour);
  return score;
}

KxTimerUI& BuildClock(engine::GameObject& menu, const HudLayout& layout) {
  engine::GameObject& object = Element(menu, "Clock", layout.clock);
  auto& back = object.AddComponent<engine::ui::Image>();
  back.color = kFillBackColour;
  // The clock is for display only, so its backing must not catch touches.
  back.raycastTarget = false;
  auto& clock = object.AddComponent<KxTimerUI>();
  clock.imageToFill = RadialFill(object, "Fill", layout.clock.colour);
  return clock;
}

HalfTimeUI& BuildHalfTime(engine::GameObject& menu, const HalfTimeLayout& layout) {
  engine::GameObject& screen = Screen(menu, "HalfTimeUI", false);
  screen.AddComponent<engine::ui::Image>().color = kScreenColour;
  auto& halfTime = screen.AddComponent<HalfTimeUI>();
  halfTime.blueColor = layout.blueColor;

  // Both groups wait, transparent and shrunk, for the half-time sequence to bring them in.
  auto hiddenGroup = [](engine::GameObject& object) -> engine::ui::CanvasGroup& {
    auto& group = object.AddComponent<engine::ui::CanvasGroup>();
    // Alpha and scale both start at zero, so showing a group takes raising both; with alpha alone
    // it would still have no size.
    group.SetAlpha(0.0f);
    object.transform().SetLocalScale(glm::vec3(0.0f));
    return group;
  };
  engine::GameObject& title = Element(screen, "Title", layout.title);
  halfTime.canvasGroup = hiddenGroup(title);
  // The text is a child of the title element, so the title's group fades and scales it too.
  engine::GameObject& text = engine::ui::CreateElement(title, "Text").gameObject();
  text.GetComponent<engine::ui::RectTransform>()->Stretch();
  halfTime.displayText = TextOn(text, "", layout.title.fontSize, layout.title.colour);

  engine::GameObject& next = Element(screen, "Next", layout.playOn);
  halfTime.nextCanvasGroup = hiddenGroup(next);
  // "Next" already takes the place that playOn describes, so the button inside it uses a copy
  // whose anchors run from 0 to 1 with no offset or extra size, which fills the parent. Passing
  // playOn unchanged would apply its placement twice. The other settings of the layout carry over
  // with the copy.
  WidgetLayout filling = layout.playOn;
  filling.anchorMin = glm::vec2(0.0f);
  filling.anchorMax = glm::vec2(1.0f);
  filling.position = filling.size = glm::vec2(0.0f);
  halfTime.playBackButton = Button(next, "BPlayOn", filling);
  return halfTime;
}

}  // namespace

// Needs a ShellScene filled by Build, since `score` and `clock` are dereferenced directly.
void ShellScene::ConnectScoreAndClock(KxScore& matchScore, KxTimer& timer) const {
  score->_kxScore = matchScore;
  clock->_kxTimer = timer;
}

ShellScene ShellBuilder::Build(engine::World& world, const ShellLayout& layout) {
  // Holds back Awake until Build is done. Game is added first but receives its menus at the very
  // end, so without the scope it would wake with those fields still unset.
  engine::World::BuildScope scope(world);
  ShellScene scene;
  engine::GameObject& root = world.CreateObject("Game");
  scene.game = &root.AddComponent<Game>();

  scene.canvas = &engine::ui::CreateCanvas(world, "Menus", layout.menus.sortingOrder);
  engine::GameObject& canvas = scene.canvas->gameObject();
  scene.home = &BuildHome(canvas, layout.menus);

  engine::GameObject& inMatch = Screen(canvas, "MenuGame", false);
  scene.inMatch = &inMatch.AddComponent<MenuGame>();
  // The HUD, score, clock and half-time screen are children of "MenuGame" rather than of the
  // canvas, so switching that one object off hides them all.
  scene.hud = &BuildHud(inMatch, layout.hud);
  scene.score = &BuildScore(inMatch, layout.hud);
  scene.clock = &BuildClock(inMatch, layout.hud);
  scene.halfTime = &BuildHalfTime(inMatch, layout.halfTime);
  scene.inMatch->playerUI = scene.hud;
  scene.inMatch->HalfTimeUi = scene.halfTime;
  scene.inMatch->bBack = Button(inMatch, "BBack", layout.menus.back);

  scene.lose = &BuildResult<MenuLose>(canvas, "MenuLose", layout.menus.loseTitle, layout.menus.retry, "BRetry",
                                      &MenuLose::bRetry);
  scene.win =
      &BuildResult<MenuWin>(canvas, "MenuWin", layout.menus.winTitle, layout.menus.next, "BNext", &MenuWin::bNext);

  Game& game = *scene.game;
  game.menuHome = scene.home;
  game.menuGame = scene.inMatch;
  game.menuLose = scene.lose;
  game.menuWin = scene.win;
  return scene;
}

}  // namespace Korvath
