/*
 * Starts the attribution SDK at most once, forwards events and consent to the instance it holds,
 * and copies the deferred deep-link answer into tenjinData. Init leaves quietly when the service
 * or its instance is missing, and each return to the foreground tries again. Until one try
 * succeeds, events and consent calls are dropped, not queued. The bucket functions turn stored
 * advert counts into codes: interstitials give 0 to 7 and rewarded adverts give multiples of 8 up
 * to 56, so a sum of the two still tells both apart.
 */
#include "game/services/tenjin_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/ref.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/service_settings.h"

namespace Korvath::ServiceKit {
namespace {

// Takes its own copy to lower-case in place, so "True" and "TRUE" count as true while "1" and an
// empty text do not. The lambda takes unsigned char because std::tolower is undefined for negative
// values.
bool IsTrueText(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text == "true";
}

}  // namespace

void TenjinManager::Init() {
  if (_instance) return;
  sdk::TenjinSdk* service = world().Get<sdk::AttributionSdks>().tenjin.get();
  if (!service) return;
  _instance = service->GetInstance(world().Get<ServiceSettings>().secrets.tenjinApiKey);
  if (!_instance) return;
  _instance->Connect();
  // The callback may come after this manager is gone: hold a handle, not a pointer.
  engine::Ref<TenjinManager> self(this);
  _instance->GetDeeplink([self](const sdk::DeepLinkData& data) {
    if (TenjinManager* manager = self.Get()) manager->OnDeepLink(data);
  });
  _instance->SubscribeAppLovinImpressions();
}

void TenjinManager::SendEvent(const std::string& eventName) {
  if (_instance) _instance->SendEvent(eventName);
}

void TenjinManager::SetConsent(bool consent) {
  if (!_instance) return;
  if (consent) {
    _instance->OptIn();
  } else {
    _instance->OptOut();
  }
}

void TenjinManager::OnApplicationPause(bool paused) {
  if (!paused) Init();
}

void TenjinManager::OnDeepLink(const sdk::DeepLinkData& data) {
  tenjinData.is_init = true;
  // Pairs each key with a pointer to the member it fills. A key absent from the data leaves its
  // member as it was.
  const std::pair<const char*, std::optional<std::string> TenjinData::*> texts[] = {
      {"advertising_id", &TenjinData::advertising_id},
      {"ad_network", &TenjinData::ad_network},
      {"campaign_id", &TenjinData::campaign_id},
      {"campaign_name", &TenjinData::campaign_name},
      {"site_id", &TenjinData::site_id},
      {"referrer", &TenjinData::referrer},
      {"deferred_deeplink_url", &TenjinData::deferred_deeplink_url},
  };
  for (const auto& [key, field] : texts) {
    if (auto it = data.find(key); it != data.end()) tenjinData.*field = it->second;
  }
  if (auto it = data.find("clicked_tenjin_link"); it != data.end())
    tenjinData.clicked_tenjin_link = IsTrueText(it->second);
  if (auto it = data.find("is_first_session"); it != data.end()) tenjinData.is_first_session = IsTrueText(it->second);
}

int TenjinManager::InterstitialBucket(int count) {
  if (count > 49) return 7;
  if (count > 24) return 6;
  if (count > 19) return 5;
  if (count > 14) return 4;
  if (count > 9) return 3;
  if (count > 4) return 2;
  if (count > 0) return 1;
  return 0;
}

// Thresholds are tested from the top down, so the first match wins: 4 gives 24, 5 gives 32.
int TenjinManager::RewardedBucket(int count) {
  if (count > 19) return 56;
  if (count > 14) return 48;
  if (count > 9) return 40;
  if (count > 4) return 32;
  if (count > 2) return 24;
  if (count == 2) return 16;
  if (count == 1) return 8;
  return 0;
}

int TenjinManager::GetInters() const {
  const KXManager* root = kxManager();
  const KXDataManager* data = root ? root->dataManager() : nullptr;
  return InterstitialBucket(data ? data->GetInterstitialsNb() : 0);
}

int TenjinManager::GetRewards() const {
  const KXManager* root = kxManager();
  const KXDataManager* data = root ? root->dataManager() : nullptr;
  return RewardedBucket(data ? data->GetRewardedsNb() : 0);
}

}  // namespace Korvath::ServiceKit
