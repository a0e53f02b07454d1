/*
 * Small helpers beside the configuration record: a prefixed warning and two identifiers read from
 * the world's platform services.
 */
#include "game/services/kx_config.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/app_info.h"
#include "engine/platform/device.h"

namespace Korvath::ServiceKit {

void KXConfig::LogWarning(engine::Logger& log, std::string_view msg) {
  std::string line = "[ServiceKit][CONFIG]";
  line += msg;
  log.Warn(line);
}

std::string KXConfig::GetAndroidId(engine::World& world) {
  // This is the running application's bundle id, independent of the app ids held in the record.
  return world.Get<engine::platform::AppInfo>().facts().bundleId;
}

std::string KXConfig::deviceKey(engine::World& world) { return world.Get<engine::platform::Device>().deviceKey(); }

}  // namespace Korvath::ServiceKit
