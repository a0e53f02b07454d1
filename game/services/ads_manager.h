#pragma once
/// `AdsManager`: the game's paid adverts through the ad-mediation SDK (ServiceSdks::ads):
/// interstitials between screens with pacing, rewarded adverts and a banner. It passes the
/// player's advertising consent to the SDK, reopens the consent screens on request and reports
/// every display, click and paid impression to analytics.
///
/// The interstitial step of the menus: `ShowInterstitial(action, -1, false)`. `action` runs
/// exactly once: inside the call when no advert is shown now (always on the first request of a
/// run), or when the advert closes, or when it fails to display.
///
/// While a full-screen advert is on screen the game is paused through a pause hold on the
/// World's time (the scale the game wants is kept; it applies again when the hold goes) and the
/// music is paused.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/ref.h"
#include "engine/routines/routine.h"
#include "game/services/analytics_records.h"
#include "game/services/base_manager.h"
#include "game/services/sdk/ad_mediation.h"
#include "game/services/service_interfaces.h"

namespace engine {
class GameObject;
}

namespace Korvath::ServiceKit {

struct KXConfig;

class AdsManager : public BaseManager, public FullScreenAdvertState {
 public:
  /// Degrees per second (scaled time) the waiting spinner turns about its depth axis.
  static constexpr float kSpinnerDegreesPerSecond = -270.0f;
  /// Scaled seconds before a failed load is tried again.
  static constexpr float kLoadRetrySeconds = 2.0f;

  // Scene references.
  /// Shown over the game while a requested interstitial is on its way (delai >= 0).
  engine::Ref<engine::GameObject> iInterstitial;
  /// The spinner inside iInterstitial.
  engine::Ref<engine::GameObject> iLoader;
  /// Placeholder behind the banner area, shown exactly while the banner is.
  engine::Ref<engine::GameObject> iBanner;

  ServiceRole serviceRole() const override { return ServiceRole::Ads; }

  /// Requests an interstitial; true when one is on its way. `delai` < 0: no overlay; 0: overlay,
  /// advert at once; > 0: overlay, advert after `delai` scaled seconds. `force` skips the interval.
  bool ShowInterstitial(std::function<void()> action, float delai, bool force);
  /// Whether ShowInterstitial would show one now.
  bool IsInterstitial(bool force) const;
  /// Requests a rewarded advert; `action` receives whether the reward was earned.
  bool ShowRewarded(std::function<void(bool)> action);
  /// Rewarded adverts are set up and one is loaded.
  bool IsRewardBasedVideo() const;
  void HideBanner(bool hide);
  /// Opens the consent screens, or the privacy page where consent rules do not apply.
  void DisplayGDPR();
  bool IsInterstitialOrRewardedVisible() const override { return _rewardedVisible || _interstitialVisible; }
  /// `InterstitialInterval` of the configuration.
  float GetInterstitialDelay() const;
  void LoadInterstitial();
  void LoadRewardedAd();

  std::string GetInterstitialKey() const;
  std::string GetRewardedKey() const;
  std::string GetBannerKey() const;
  std::string GetAmazonAppID() const;
  std::string GetAmazonInterstitialKey() const;
  std::string GetAmazonRewardedKey() const;
  std::string GetAmazonBannerKey() const;

  /// The revenue record of one paid impression.
  AdData OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::AdInfo& info) const;
  /// Sets every field of `data` from the impression (its texts keep the room they have).
  void FillAdRecord(AdData& data, const std::string& adUnitId, const sdk::AdInfo& info) const;

  bool rewardedVisible() const { return _rewardedVisible; }
  bool interstitialVisible() const { return _interstitialVisible; }
  /// Seconds still to wait before the next interstitial (its setter does nothing).
  float delayInterstitial() const { return _delayInterstitial; }
  void SetDelayInterstitial(float /*ignored*/) {}
  bool canDisplayInterstitial() const { return _canDisplayInterstitial; }
  bool bannerHidden() const { return _bannerHide; }
  bool hasDataPrivacy() const { return _hasDataPrivacy; }
  bool interstitialsEnabled() const { return _isEnableInterstitial; }
  bool rewardedEnabled() const { return _isEnableRewarded; }
  bool bannerEnabled() const { return _isEnableBanner; }
  /// An interstitial's continuation is waiting for the advert.
  bool interstitialPending() const { return static_cast<bool>(_aInterstitial); }

 protected:
  /// Creation step: scene search, hide the overlays, then (when an ad-unit key is set) start the
  /// attribution services and the ad SDK.
  void Awake() override;
  /// The spinner turns; the interval counts down in unscaled time.
  void Update() override;
  void OnDestroy() override;

 private:
  sdk::AdMediationSdk* Sdk() const;
  /// A text field of the root's configuration ("" before the root is known).
  std::string ConfigText(std::string KXConfig::*field) const;
  void OnSdkInitialized(const sdk::SdkConfiguration& configuration);
  void PassConsent();
  void SetupBanner();
  void SetupInterstitial();
  void SetupRewarded();
  /// Asks the SDK to show the interstitial now (the delayed step of ShowInterstitial).
  void ShowInterstitialNow();
  void SetVisible(const engine::Ref<engine::GameObject>& object, bool visible);
  engine::Routine CallAfter(float seconds, std::function<void()> action);
  void RecordRevenue(const std::string& adUnitId, const sdk::AdInfo& info, std::vector<AdData> SessionData::*list);

  void OnInterstitialLoadFailed(const std::string& adUnitId, const sdk::ErrorInfo& error);
  void OnInterstitialDisplayFailed(const std::string& adUnitId, const sdk::ErrorInfo& error, const sdk::AdInfo& info);
  void OnInterstitialDisplayed(const std::string& adUnitId, const sdk::AdInfo& info);
  void OnInterstitialClicked(const std::string& adUnitId, const sdk::AdInfo& info);
  void OnInterstitialHidden(const std::string& adUnitId, const sdk::AdInfo& info);
  void OnInterstitialRevenuePaid(const std::string& adUnitId, const sdk::AdInfo& info);
  void OnRewardedLoadFailed(const std::string& adUnitId, const sdk::ErrorInfo& error);
  void OnRewardedDisplayFailed(const std::string& adUnitId, const sdk::ErrorInfo& error, const sdk::AdInfo& info);
  void OnRewardedDisplayed(const std::string& adUnitId, const sdk::AdInfo& info);
  void OnRewardedReceivedReward(const std::string& adUnitId, const sdk::Reward& reward, const sdk::AdInfo& info);
  void OnRewardedClicked(const std::string& adUnitId, const sdk::AdInfo& info);
  void OnRewardedHidden(const std::string& adUnitId, const sdk::AdInfo& info);
  void OnRewardedRevenuePaid(const std::string& adUnitId, const sdk::AdInfo& info);
  void OnBannerLoaded(const std::string& adUnitId, const sdk::AdInfo& info);
  void OnBannerClicked(const std::string& adUnitId, const sdk::AdInfo& info);
  void OnBannerRevenuePaid(const std::string& adUnitId, const sdk::AdInfo& info);

  bool _rewardedVisible = false;
  bool _interstitialVisible = false;
  std::function<void(bool)> _aRewarded;
  std::function<void()> _aInterstitial;
  bool _finishRewarded = false;
  float _delayInterstitial = 0.0f;
  bool _isEnableRewarded = false;
  bool _isEnableInterstitial = false;
  bool _isEnableBanner = false;
  bool _bannerHide = true;
  bool _hasDataPrivacy = false;
  bool _canDisplayInterstitial = false;
  std::optional<sdk::SdkConfiguration> _sdkConfiguration;
  // Keys of the pause holds of the two full-screen kinds.
  char _interstitialHold = 0;
  char _rewardedHold = 0;
};

}  // namespace Korvath::ServiceKit
