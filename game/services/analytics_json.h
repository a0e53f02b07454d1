#pragma once
/// JSON text of the analytics records: keys in field order, unset texts as null, the session
/// as a nested object (null when there is none).

#include <string>

#include "game/services/analytics_records.h"

namespace Korvath::ServiceKit {

std::string AppDataJson(const AppData& app);
std::string SessionDataJson(const SessionData& session);

}  // namespace Korvath::ServiceKit
