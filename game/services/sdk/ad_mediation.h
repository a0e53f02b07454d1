#pragma once
/// The ad-mediation SDK as the advertising manager sees it: interstitial, rewarded and banner
/// adverts for ad-unit ids, consent flags, impression revenue and a mediation debugger. Phone
/// builds wrap the vendor's SDK; the desktop build uses the house-ad network
/// (house_ad_network.h); tests install recorders.
///
/// Calls come from the main thread. Events are raised on the main thread too, never inside the
/// call that caused them (at the earliest during the next frame's input phase).

#include <string>

#include "engine/events/event.h"

namespace Korvath::ServiceKit::sdk {

/// What the SDK hands over once it has started.
struct SdkConfiguration {
  /// Whether consent rules apply to this user.
  enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };
  ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
  /// ISO 3166-1 alpha-2 code of the user's country ("FR").
  std::string countryCode;
};

/// Facts about one advert (every event carries them).
struct AdInfo {
  std::string adUnitIdentifier;
  std::string networkName;
  std::string networkPlacement;
  std::string placement;
  std::string creativeIdentifier;
  /// Revenue of the impression in US dollars (0 until it was paid).
  double revenue = 0.0;
};

struct ErrorInfo {
  int code = 0;
  std::string message;
};

struct Reward {
  std::string label;
  int amount = 0;
};

enum class BannerPosition { TopCenter, BottomCenter };

/// Events of a full-screen advert kind. Each carries the ad-unit id first.
struct FullScreenAdEvents {
  engine::Event<const std::string&, const AdInfo&> onAdLoaded;
  engine::Event<const std::string&, const ErrorInfo&> onAdLoadFailed;
  engine::Event<const std::string&, const ErrorInfo&, const AdInfo&> onAdDisplayFailed;
  engine::Event<const std::string&, const AdInfo&> onAdDisplayed;
  engine::Event<const std::string&, const AdInfo&> onAdClicked;
  engine::Event<const std::string&, const AdInfo&> onAdHidden;
  engine::Event<const std::string&, const AdInfo&> onAdRevenuePaid;
  /// Rewarded adverts only: the user earned the reward (raised before onAdHidden).
  engine::Event<const std::string&, const Reward&, const AdInfo&> onAdReceivedReward;
};

struct BannerEvents {
  engine::Event<const std::string&, const AdInfo&> onAdLoaded;
  engine::Event<const std::string&, const ErrorInfo&> onAdLoadFailed;
  engine::Event<const std::string&, const AdInfo&> onAdClicked;
  engine::Event<const std::string&, const AdInfo&> onAdRevenuePaid;
};

class AdMediationSdk {
 public:
  virtual ~AdMediationSdk() = default;

  engine::Event<const SdkConfiguration&> onSdkInitialized;
  FullScreenAdEvents interstitial;
  FullScreenAdEvents rewarded;
  BannerEvents banner;

  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetVerboseLogging(bool enabled) = 0;
  /// Starts the SDK; onSdkInitialized follows once it is ready.
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;

  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void SetIsAgeRestrictedUser(bool restricted) = 0;

  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;

  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

  virtual void ShowMediationDebugger() = 0;

  /// Delivers what is due (callbacks, timers) on the main thread; called once per frame with
  /// the frame's unscaled seconds.
  virtual void Pump(float /*unscaledSeconds*/) {}
};

}  // namespace Korvath::ServiceKit::sdk
