#pragma once
/// `Game`: the single root object of the game scene (registry entry GAME). It holds the game's
/// coarse state, shows exactly one of the four full-screen menus for it, re-creates the arena
/// map on every entry into Home, tells the service root when a match starts and ends, and
/// advances the stored level after a win. The ball, the match manager, the spell effects and
/// the spell table hang off it.
///
/// Setting the state to `value` (a value equal to the current state does nothing at all):
///   1. store it;
///   2. raise onStateChange(value): every listener finishes before any menu changes (on Home
///      the match manager sets up the next match, reading the level's map template from the
///      resources manager, since the instance in the scene is replaced only at step 3);
///   3. by value: Home: every menu hidden, the home menu shown, then the map instance replaced
///      (Reset). Playing: service root OnGameStarted(stored level), the in-match menu shown.
///      Lose: OnGameFinished(false, 0), the lose menu. Win: the remembered map cleared,
///      OnGameFinished(true, 0), the stored level advanced by one, the win menu. None: nothing.
/// A value outside the enumeration is ArgumentOutOfRange("value") and changes nothing.

#include "engine/core/ref.h"
#include "engine/events/event.h"
#include "game/core/a_game.h"

namespace Korvath {

class Map;
class MenuGame;
class MenuHome;
class MenuLose;
class MenuWin;

class Game : public AGame {
 public:
  // Scene references.
  engine::Ref<MenuHome> menuHome;
  /// The in-match menu, which also carries the HUD and the half-time screen.
  engine::Ref<MenuGame> menuGame;
  engine::Ref<MenuLose> menuLose;
  engine::Ref<MenuWin> menuWin;

  States state() const override { return _state; }
  /// The transition described above.
  void SetState(States value);

  /// Raised on every real change of state with the new value, before the menus change.
  engine::Event<States>& onStateChange() { return _onStateChange; }

  /// Win (or Lose) when the state is Playing; otherwise nothing. Both act on the registry's GAME.
  void Win();
  void Lose();
  /// Destroys the current map instance (if any) and makes a copy of the current level's map
  /// template (ResourcesManager::GetMap) under the game's own object. MissingObject when the
  /// resources manager has no map for the level.
  void Reset();
  /// Hides the home, in-match, lose and win menus, in that order.
  void HideAllMenus();

  /// The arena map instance in the scene, or null.
  Map* map() const;
  void SetMap(Map* value);

 protected:
  /// First frame: the registry's GAME enters Home.
  void Start() override;

 private:
  States _state = States::None;
  engine::Event<States> _onStateChange{"onStateChange"};
  engine::Ref<Map> _map;
};

}  // namespace Korvath
