/*
 * Writes the service library's request and resource-load lines to the world's log, reading the
 * categories from the root on every call, so a changed configuration counts from the next line.
 */
#include "game/services/service_log.h"

#include <string>

#include "engine/core/world.h"
#include "game/services/kx_manager.h"

namespace Korvath::ServiceKit {

KXLogCategories ActiveLogs(engine::World& world) {
  const KXManager* root = KXManager::instance(world);
  return root ? root->kxConfig.activeLogs : KXLogCategories::None;
}

void LogRequest(engine::World& world, std::string_view message) {
  // Tested first, so a category that is off builds no string.
  if (!LogsCategory(ActiveLogs(world), KXLogCategories::SKRequests)) return;
  std::string line = "[ServiceKit - Request]";
  line += message;
  world.log().Info(line);
}

void LogResourceLoad(engine::World& world, std::string_view message) {
  if (!LogsCategory(ActiveLogs(world), KXLogCategories::SKResourceLoad)) return;
  std::string line = "[ServiceKit - Ressource Loader] ";
  line += message;
  world.log().Info(line);
}

}  // namespace Korvath::ServiceKit
