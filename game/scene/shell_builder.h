#pragma once
/// `ShellBuilder`: puts the game shell into a World: the game's root object and the widget
/// trees of the four menus, the HUD and the half-time screen, wired into each other, laid out
/// from a ShellLayout. Everything is built inside one World::BuildScope.
///
/// Build it right after the service root, before the match manager: the game object's first
/// frame (entering Home, which creates the first map) must come before the match manager's.
/// The scene assembly then sets `game->ball` and `game->matchManager` and calls
/// ConnectScoreAndClock.
///
/// Objects (names are stable; tests and the autopilot find them by path from the canvas):
///   Game                         Game
///   Menus                        Canvas
///     MenuHome                   MenuHome (inactive until shown)
///       Title, BPlay, BSetting   Text; buttons (Image + Button, translated Label child)
///     MenuGame                   MenuGame (inactive until shown)
///       PlayerUI                 PlayerUI
///         Joystick               Image + Joystick, Handle child
///         BPass, BShoot, BTackle Image + Button + OffensiveButton / ShootButton / DefensiveButton
///         BPower                 Image + Button + PowerButton; FillBack, FillIcon (radial fills)
///       Score                    KxScoreUI; Player, Enemy texts
///       Clock                    Image; Fill (radial fill); KxTimerUI
///       HalfTimeUI               HalfTimeUI (inactive until half time), full screen
///         Title                  CanvasGroup; Text child
///         Next                   CanvasGroup; BPlayOn button child
///       BBack                    button
///     MenuLose                   Title, BRetry
///     MenuWin                    Title, BNext

namespace engine {
class GameObject;
class World;
namespace ui {
class Button;
class Canvas;
class Joystick;
}  // namespace ui
}  // namespace engine

namespace Korvath {

class Game;
class HalfTimeUI;
class KxScore;
class KxScoreUI;
class KxTimer;
class KxTimerUI;
class MenuGame;
class MenuHome;
class MenuLose;
class MenuWin;
class PlayerUI;
struct ShellLayout;

/// What ShellBuilder made. Pointers stay valid as long as the objects live.
struct ShellScene {
  Game* game = nullptr;
  engine::ui::Canvas* canvas = nullptr;
  MenuHome* home = nullptr;
  MenuGame* inMatch = nullptr;
  MenuLose* lose = nullptr;
  MenuWin* win = nullptr;
  PlayerUI* hud = nullptr;
  HalfTimeUI* halfTime = nullptr;
  KxScoreUI* score = nullptr;
  KxTimerUI* clock = nullptr;

  /// The score and clock widgets show `score` and `timer` (call before their first frame).
  void ConnectScoreAndClock(KxScore& score, KxTimer& timer) const;
};

class ShellBuilder {
 public:
  ShellBuilder() = delete;

  static ShellScene Build(engine::World& world, const ShellLayout& layout);
};

}  // namespace Korvath
