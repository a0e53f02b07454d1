#pragma once
/// `TenjinManager`: the second attribution service (API key from the service settings). It
/// forwards named events, passes consent, and keeps the attribution record that the deferred
/// deep link fills.

#include <memory>
#include <string>

#include "game/services/mmp_base_manager.h"
#include "game/services/sdk/attribution_sdk.h"
#include "game/services/tenjin_data.h"

namespace Korvath::ServiceKit {

class TenjinManager : public MmpBaseManager {
 public:
  TenjinData tenjinData;

  /// Only while no instance is held: get it for the API key, connect, ask for the deferred
  /// deep link and subscribe to the advert impression data.
  void Init() override;
  /// Forwarded when an instance is held.
  void SendEvent(const std::string& eventName) override;
  /// Opt in (true) or out when an instance is held.
  void SetConsent(bool consent) override;

  /// Bucket values of the stored interstitial and rewarded counts.
  int GetInters() const;
  int GetRewards() const;
  static int InterstitialBucket(int count);
  static int RewardedBucket(int count);

  bool hasInstance() const { return _instance != nullptr; }

 protected:
  /// Back in the foreground: Init again (no effect once an instance is held).
  void OnApplicationPause(bool paused) override;

 private:
  void OnDeepLink(const sdk::DeepLinkData& data);

  std::shared_ptr<sdk::TenjinInstance> _instance;
};

}  // namespace Korvath::ServiceKit
