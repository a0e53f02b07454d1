#pragma once
/// The game service's base address: empty (offline) or an http(s) address ending in "/v",
/// to which the interface version and a path are appended ("<base>6/analytics/session").

#include <optional>
#include <string>
#include <string_view>

namespace Korvath::ServiceKit {

/// nullopt when `url` is a valid base address (or empty); otherwise what is wrong with it.
std::optional<std::string> CheckServiceBaseUrl(std::string_view url);

}  // namespace Korvath::ServiceKit
