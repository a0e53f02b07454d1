#include "game/services/utils_ads.h"

#include <fmt/format.h>

#include <utility>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "game/services/kx_manager.h"
#include "game/services/request_manager.h"

namespace Korvath::ServiceKit {

std::string UtilsAds::AddressOf(const std::string& action, const AdJson* ad) const {
  KXManager* root = kxManager();
  RequestManager* requests = root ? root->requestManager() : nullptr;
  if (!requests) return {};
  RequestManager::QueryParams gets;
  if (ad) {
    gets = {{"ads_game_key", ad->game_key},
            {"ads_game_id", std::to_string(ad->game_id)},
            {"ads_device_id", std::to_string(ad->device_id)},
            {"ads_video_id", std::to_string(ad->video_id)}};
  }
  return requests->GetUrl("ads/" + action, gets);
}

void UtilsAds::RequestAd(AdCallback callback, const AdJson* current) {
  KXManager* root = kxManager();
  RequestManager* requests = root ? root->requestManager() : nullptr;
  // Offline (no game-service address) a request could only fail: answer "no advert" at once,
  // without building an address or a request, so the 5 s retries cost nothing.
  if (!requests || requests->offline()) {
    if (callback) callback(std::nullopt);
    return;
  }
  // The answer comes on a later frame, when this component may be gone.
  engine::Ref<UtilsAds> self(this);
  requests->SendGet(
      AddressOf("request", current), [self, callback = std::move(callback)](const std::optional<std::string>& text) {
        std::optional<AdJson> ad;
        if (text) {
          AdReply reply = ParseAdReply(*text);
          if (!reply.problem.empty()) {
            if (UtilsAds* utils = self.Get())
              utils->world().log().Warn(fmt::format("[ServiceKit] cross-promotion reply ignored: {}", reply.problem));
          }
          ad = std::move(reply.ad);
        }
        if (callback && self) callback(ad);
      });
}

void UtilsAds::DisplayAd(const AdJson* ad) {
  KXManager* root = kxManager();
  if (RequestManager* requests = root ? root->requestManager() : nullptr)
    requests->SendGet(AddressOf("display", ad), nullptr);
}

void UtilsAds::ClickAd(const AdJson* ad) {
  KXManager* root = kxManager();
  if (RequestManager* requests = root ? root->requestManager() : nullptr)
    requests->SendGet(AddressOf("click", ad), nullptr);
}

}  // namespace Korvath::ServiceKit
