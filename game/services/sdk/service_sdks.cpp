#include "game/services/sdk/service_sdks.h"

#include <exception>

namespace Korvath::ServiceKit::sdk {

void ServiceSdks::OnPhase(engine::FramePhase phase) {
  if (phase != engine::FramePhase::Input) return;
  const float seconds = _world.time().unscaledDeltaTime();
  // SDK callbacks run game code: an error in one is reported like any callback's and the
  // other SDKs still get their turn.
  auto guarded = [&](const char* what, auto&& pump) {
    try {
      pump();
    } catch (const std::exception& error) {
      _world.ReportError(nullptr, what, error.what());
    } catch (...) {
      _world.ReportError(nullptr, what, "unknown exception");
    }
  };
  if (ads) guarded("ad SDK callback", [&] { ads->Pump(seconds); });
  if (social) guarded("social SDK callback", [&] { social->Pump(seconds); });
  if (haptics) guarded("haptics", [&] { haptics->Pump(seconds); });
  for (const auto& pump : _extraPumps) guarded("SDK callback", [&] { pump(seconds); });
}

}  // namespace Korvath::ServiceKit::sdk
