#pragma once
/// `TenjinData`: the attribution record of the second attribution service, sent inside the
/// analytics session. Texts the service never delivered stay unset (null in the session).

#include <optional>
#include <string>

namespace Korvath::ServiceKit {

struct TenjinData {
  /// The service delivered its deferred deep-link data.
  bool is_init = false;
  std::optional<std::string> advertising_id;
  std::optional<std::string> ad_network;
  std::optional<std::string> campaign_id;
  std::optional<std::string> campaign_name;
  std::optional<std::string> site_id;
  std::optional<std::string> referrer;
  std::optional<std::string> deferred_deeplink_url;
  bool clicked_tenjin_link = false;
  bool is_first_session = false;

  bool operator==(const TenjinData&) const = default;
};

}  // namespace Korvath::ServiceKit
