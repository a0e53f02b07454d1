/*
 * Gives nullopt for an acceptable service address, the empty offline one included, and otherwise a
 * phrase saying what is wrong.
 */
#include "game/services/service_url.h"

#include "engine/platform/url_opener.h"

namespace Korvath::ServiceKit {

std::optional<std::string> CheckServiceBaseUrl(std::string_view url) {
  if (url.empty()) return std::nullopt;
  if (!engine::platform::IsWebAddress(url)) return "must be an http:// or https:// address";
  if (url.size() < 2 || url.substr(url.size() - 2) != "/v") return "must end in \"/v\" (e.g. https://host/api/v)";
  // An address ending in "?a=/v" passes the test above.
  if (url.find_first_of("?#") != std::string_view::npos) return "must not hold a query or fragment";
  return std::nullopt;
}

}  // namespace Korvath::ServiceKit
