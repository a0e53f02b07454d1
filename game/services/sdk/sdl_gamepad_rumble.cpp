/*
 * Looks for a controller at each pulse, so one plugged in or pulled out in between is noticed
 * without handling device events.
 */
#include "game/services/sdk/sdl_gamepad_rumble.h"

#include <SDL.h>

namespace Korvath::ServiceKit::sdk {

SdlGamepadRumble::SdlGamepadRumble() : _subsystem(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

SdlGamepadRumble::~SdlGamepadRumble() {
  // The controller must be closed before the subsystem it belongs to quits.
  if (_controller) SDL_GameControllerClose(_controller);
  if (_subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepadRumble::FindController() {
  if (!_subsystem) return;
  if (_controller && SDL_GameControllerGetAttached(_controller)) return;
  if (_controller) SDL_GameControllerClose(_controller);
  _controller = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    _controller = SDL_GameControllerOpen(i);
    // A device that fails to open leaves null, and the search moves on to the next.
    if (_controller) return;
  }
}

bool SdlGamepadRumble::Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds) {
  FindController();
  return _controller && SDL_GameControllerRumble(_controller, low, high, milliseconds) == 0;
}

}  // namespace Korvath::ServiceKit::sdk
