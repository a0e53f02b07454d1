#pragma once
/// Log lines of the service library that only print when the configuration's `activeLogs`
/// is exactly their category.

#include <string_view>

#include "game/services/kx_log_categories.h"

namespace engine {
class World;
}

namespace Korvath::ServiceKit {

/// The root's configured categories (None when there is no root yet).
KXLogCategories ActiveLogs(engine::World& world);
/// "[ServiceKit - Request]" followed directly by `message`, when activeLogs is exactly SKRequests.
void LogRequest(engine::World& world, std::string_view message);
/// "[ServiceKit - Ressource Loader] " followed by `message`, when activeLogs is exactly SKResourceLoad.
void LogResourceLoad(engine::World& world, std::string_view message);

}  // namespace Korvath::ServiceKit
