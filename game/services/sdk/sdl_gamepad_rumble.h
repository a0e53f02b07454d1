#pragma once
/// Rumble on the first connected SDL game controller. Without one (or without motors) every
/// pulse is a no-op that returns false.

#include <cstdint>

#include "game/services/sdk/haptics.h"

struct _SDL_GameController;

namespace Korvath::ServiceKit::sdk {

class SdlGamepadRumble final : public RumbleDevice {
 public:
  SdlGamepadRumble();
  ~SdlGamepadRumble() override;
  SdlGamepadRumble(const SdlGamepadRumble&) = delete;
  SdlGamepadRumble& operator=(const SdlGamepadRumble&) = delete;

  bool Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds) override;
  bool hasController() const { return _controller != nullptr; }

 private:
  /// Keeps the open controller while attached; otherwise opens the first one found.
  void FindController();

  bool _subsystem = false;
  _SDL_GameController* _controller = nullptr;
};

}  // namespace Korvath::ServiceKit::sdk
