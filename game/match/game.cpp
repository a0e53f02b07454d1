/*
 * Runs the game's coarse state machine and the screens, service calls and map that go with it.
 * Start enters Home, and SetState does the work of each transition; Win and Lose are guarded ways
 * into it from Playing. Menus are hidden together before one is shown, so no transition needs to
 * know which was open.
 */
#include "game/match/game.h"

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/core/scene_ref.h"
#include "game/match/data_manager.h"
#include "game/match/map.h"
#include "game/match/menu_game.h"
#include "game/match/menu_home.h"
#include "game/match/menu_lose.h"
#include "game/match/menu_win.h"
#include "game/match/resources_manager.h"
#include "game/services/kx_manager.h"

namespace Korvath {

void Game::Start() { game()->SetState(States::Home); }

void Game::SetState(States value) {
  if (value < States::None || value > States::Win) throw engine::ArgumentOutOfRange("value");
  if (value == _state) return;
  _state = value;
  // The state is stored by now, so a listener that calls state() gets the new value.
  _onStateChange.Raise(value);
  switch (value) {
    case States::Home:
      HideAllMenus();
      SceneRef(menuHome, *this, "menuHome").Display();
      Reset();
      break;
    case States::Playing:
      kxManager()->OnGameStarted(dataManager()->GetLevel());
      HideAllMenus();
      SceneRef(menuGame, *this, "menuGame").Display();
      break;
    case States::Lose:
      kxManager()->OnGameFinished(false, 0.0f);
      HideAllMenus();
      SceneRef(menuLose, *this, "menuLose").Display();
      break;
    case States::Win:
      resourcesManager()->SetMapLast(nullptr);
      kxManager()->OnGameFinished(true, 0.0f);
      // Advanced only after the listeners and OnGameFinished have run: after a win on level 3 they
      // still read 3, while the win menu finds 4.
      dataManager()->NextLevel();
      HideAllMenus();
      SceneRef(menuWin, *this, "menuWin").Display();
      break;
    case States::None:
      break;
  }
}

// The Playing check makes a second call harmless: once a match is won or lost, another Win or Lose
// cannot advance the level again.
void Game::Win() {
  Game& registered = *game();
  if (registered.state() == States::Playing) registered.SetState(States::Win);
}

void Game::Lose() {
  Game& registered = *game();
  if (registered.state() == States::Playing) registered.SetState(States::Lose);
}

void Game::Reset() {
  if (Map* current = _map.Get()) world().Destroy(current->gameObject());
  // Cleared before the template lookup, so map() gives null if that lookup throws.
  _map = nullptr;
  const MapTemplate* mapTemplate = resourcesManager()->GetMap();
  if (!mapTemplate) throw engine::MissingObject("map template of the current level");
  _map = &mapTemplate->Instantiate(world(), &gameObject());
}

Map* Game::map() const { return _map.Get(); }

void Game::SetMap(Map* value) { _map = value; }

void Game::HideAllMenus() {
  SceneRef(menuHome, *this, "menuHome").Hide();
  SceneRef(menuGame, *this, "menuGame").Hide();
  SceneRef(menuLose, *this, "menuLose").Hide();
  SceneRef(menuWin, *this, "menuWin").Hide();
}

}  // namespace Korvath
