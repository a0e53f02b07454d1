#pragma once
/// `UtilsAds`: the cross-promotion box's requests to the game service: ask for an advert,
/// report a display and a click. Each goes to "ads/" + "request", "display" or "click" with the
/// common query parameters, followed, when an advert is held, by ads_game_key, ads_game_id,
/// ads_device_id and ads_video_id in that order (percent-encoded by the request manager).

#include <functional>
#include <optional>
#include <string>

#include "game/services/ad_json.h"
#include "game/services/base_manager.h"

namespace Korvath::ServiceKit {

class UtilsAds : public BaseManager {
 public:
  /// Receives the advert, or nothing when there is none (or the reply was not a valid one,
  /// which is logged as a warning naming the reason). Offline (no game-service address) or with
  /// no request manager the answer is nothing, at once, inside the call; otherwise it comes on a
  /// later frame.
  using AdCallback = std::function<void(const std::optional<AdJson>&)>;

  void RequestAd(AdCallback callback, const AdJson* current = nullptr);
  void DisplayAd(const AdJson* ad);
  void ClickAd(const AdJson* ad);
  /// The address of "ads/" + `action` for `ad` (the held advert's parameters when not null).
  std::string AddressOf(const std::string& action, const AdJson* ad) const;
};

}  // namespace Korvath::ServiceKit
