/*
 * Runs interstitials, rewarded adverts and a banner on the mediation SDK. Awake() subscribes to
 * the SDK's initialised event and starts it; OnSdkInitialized() passes consent, then sets up the
 * formats that have an ad-unit key. From there SDK events drive the state: a failed load is
 * retried after a delay, and an advert that closes or cannot be displayed triggers the next load,
 * brings the music back and runs the stored continuation. _aInterstitial and _aRewarded hold that
 * continuation, and a non-empty one marks its format as busy.
 */
#include "game/services/ads_manager.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/url_opener.h"
#include "game/services/analytics_manager.h"
#include "game/services/gdpr_manager.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/mmp_manager.h"
#include "game/services/rate_manager.h"
#include "game/services/sdk/service_sdks.h"
#include "game/services/service_settings.h"
#include "game/services/sound_manager.h"

namespace Korvath::ServiceKit {
namespace {

constexpr const char* kBannerPlacement = "MY_BANNER_PLACEMENT";

}  // namespace

// Null where the platform has no ad SDK, so callers test the result unless an earlier step has
// already proved it non-null.
sdk::AdMediationSdk* AdsManager::Sdk() const { return world().Get<sdk::ServiceSdks>().ads.get(); }

// The pointer to member picks the field, so one null check on the root serves all the key getters:
// GetBannerKey() passes &KXConfig::AndroidBanner and gets that text, or "" without a root.
std::string AdsManager::ConfigText(std::string KXConfig::*field) const {
  const KXManager* root = kxManager();
  return root ? root->kxConfig.*field : std::string();
}

std::string AdsManager::GetInterstitialKey() const { return ConfigText(&KXConfig::AndroidInterstitial); }
std::string AdsManager::GetRewardedKey() const { return ConfigText(&KXConfig::AndroidRewarded); }
std::string AdsManager::GetBannerKey() const { return ConfigText(&KXConfig::AndroidBanner); }
std::string AdsManager::GetAmazonAppID() const { return ConfigText(&KXConfig::AmazonAndroidAppID); }
std::string AdsManager::GetAmazonInterstitialKey() const { return ConfigText(&KXConfig::AmazonAndroidInterstitial); }
std::string AdsManager::GetAmazonRewardedKey() const { return ConfigText(&KXConfig::AmazonAndroidRewarded); }
std::string AdsManager::GetAmazonBannerKey() const { return ConfigText(&KXConfig::AmazonAndroidBanner); }

float AdsManager::GetInterstitialDelay() const {
  const KXManager* root = kxManager();
  // Without a root the interval is the default that a fresh KXConfig carries, not zero, so pacing
  // still applies.
  return root ? root->kxConfig.InterstitialInterval : KXConfig{}.InterstitialInterval;
}

// ---- start-up ---------------------------------------------------------------------------

void AdsManager::Awake() {
  BaseManager::Awake();
  // Both overlays are hidden before the early returns below, so they stay out of sight even when
  // adverts never start.
  SetVisible(iBanner, false);
  SetVisible(iInterstitial, false);
  // One key is enough to go on; the Setup methods later skip the formats whose key is empty. An
  // unknown root also ends here, since its keys read as "".
  if (GetInterstitialKey().empty() && GetRewardedKey().empty() && GetBannerKey().empty()) {
    KXConfig::LogWarning(world().log(), "[Ads] not init");
    return;
  }
  KXManager* root = kxManager();
  if (MmpManager* mmp = root ? root->mmpManager() : nullptr) mmp->Init();
  sdk::AdMediationSdk* ads = Sdk();
  if (!ads) return;  // no ad SDK on this platform: every request is refused
  // Subscribed before InitializeSdk(), so the event cannot fire before there is a listener.
  // Nothing else leads to the set-up of the three formats.
  ads->onSdkInitialized.Add(this, &AdsManager::OnSdkInitialized);
  ads->SetSdkKey(world().Get<ServiceSettings>().secrets.adsSdkKey);
  ads->SetUserId(KXConfig::deviceKey(world()));
  ads->SetVerboseLogging(root && root->kxConfig.activeLogs == KXLogCategories::ApplovinMax);
  ads->InitializeSdk();
}

void AdsManager::OnDestroy() {
  // Never leave the game paused behind a manager that is gone.
  world().time().RemovePauseHold(&_interstitialHold);
  world().time().RemovePauseHold(&_rewardedHold);
  BaseManager::OnDestroy();
}

void AdsManager::OnSdkInitialized(const sdk::SdkConfiguration& configuration) {
  // Kept for later: FillAdRecord() takes the country code of the revenue records from it.
  _sdkConfiguration = configuration;
  if (configuration.consentDialogState == sdk::SdkConfiguration::ConsentDialogState::Applies) _hasDataPrivacy = true;
  // Consent goes to the SDK before the banner is created and the first adverts are loaded, so
  // those requests are made with the player's choice already set.
  PassConsent();
  SetupBanner();
  SetupInterstitial();
  SetupRewarded();
}

// Called at SDK start and again when the consent screens close. Without a data manager the default
// consent value is sent.
void AdsManager::PassConsent() {
  sdk::AdMediationSdk* ads = Sdk();
  if (!ads) return;
  const KXManager* root = kxManager();
  const KXDataManager* data = root ? root->dataManager() : nullptr;
  ads->SetHasUserConsent(data ? data->GetGdprAds() : KXDataManager::DEFAULT_GDPR_ADS);
  ads->SetIsAgeRestrictedUser(false);
}

void AdsManager::SetupBanner() {
  const std::string key = GetBannerKey();
  if (key.empty()) return;
  // Must be set before the HideBanner() call below, which refuses to act while the flag is false.
  _isEnableBanner = true;
  // Sdk() is non-null here: this runs only from the SDK's own event, which Awake() subscribes to
  // after checking the pointer.
  sdk::AdMediationSdk& ads = *Sdk();
  ads.banner.onAdClicked.Add(this, &AdsManager::OnBannerClicked);
  ads.banner.onAdLoaded.Add(this, &AdsManager::OnBannerLoaded);
  ads.banner.onAdRevenuePaid.Add(this, &AdsManager::OnBannerRevenuePaid);
  ads.SetBannerPlacement(key, kBannerPlacement);
  ads.CreateBanner(key, sdk::BannerPosition::BottomCenter);
  const KXManager* root = kxManager();
  // HideBanner(false) shows the banner. Otherwise _bannerHide keeps its initial true and the
  // banner waits for a later call.
  if (root && root->kxConfig.BannerDisplayOnInit) HideBanner(false);
}

void AdsManager::SetupInterstitial() {
  if (GetInterstitialKey().empty()) return;
  _isEnableInterstitial = true;
  // The interval also runs before the first advert: with an interval of 30, unforced requests are
  // refused for the first 30 seconds after set-up.
  _delayInterstitial = GetInterstitialDelay();
  sdk::FullScreenAdEvents& events = Sdk()->interstitial;
  events.onAdLoadFailed.Add(this, &AdsManager::OnInterstitialLoadFailed);
  events.onAdDisplayFailed.Add(this, &AdsManager::OnInterstitialDisplayFailed);
  events.onAdDisplayed.Add(this, &AdsManager::OnInterstitialDisplayed);
  events.onAdClicked.Add(this, &AdsManager::OnInterstitialClicked);
  events.onAdHidden.Add(this, &AdsManager::OnInterstitialHidden);
  events.onAdRevenuePaid.Add(this, &AdsManager::OnInterstitialRevenuePaid);
  // The load comes after the subscriptions, so that its failure reaches OnInterstitialLoadFailed()
  // and is retried.
  LoadInterstitial();
}

void AdsManager::SetupRewarded() {
  if (GetRewardedKey().empty()) return;
  _isEnableRewarded = true;
  sdk::FullScreenAdEvents& events = Sdk()->rewarded;
  events.onAdLoadFailed.Add(this, &AdsManager::OnRewardedLoadFailed);
  events.onAdDisplayFailed.Add(this, &AdsManager::OnRewardedDisplayFailed);
  events.onAdDisplayed.Add(this, &AdsManager::OnRewardedDisplayed);
  events.onAdReceivedReward.Add(this, &AdsManager::OnRewardedReceivedReward);
  events.onAdClicked.Add(this, &AdsManager::OnRewardedClicked);
  events.onAdHidden.Add(this, &AdsManager::OnRewardedHidden);
  events.onAdRevenuePaid.Add(this, &AdsManager::OnRewardedRevenuePaid);
  LoadRewardedAd();
}

void AdsManager::LoadInterstitial() {
  if (sdk::AdMediationSdk* ads = Sdk()) ads->LoadInterstitial(GetInterstitialKey());
}

void AdsManager::LoadRewardedAd() {
  if (sdk::AdMediationSdk* ads = Sdk()) ads->LoadRewardedAd(GetRewardedKey());
}

// ---- interstitials ----------------------------------------------------------------------

bool AdsManager::IsInterstitial(bool force) const {
  // Starts false and is set only by a refused ShowInterstitial(), so the first request of a run is
  // refused even with `force`.
  if (!_canDisplayInterstitial) return false;
  if (!_isEnableInterstitial) return false;
  // `force` skips only this test. With 12.5 seconds left an unforced request is refused and a
  // forced one goes on to the checks below.
  if (!(_delayInterstitial <= 0.0f || force)) return false;
  const KXManager* root = kxManager();
  // No interstitial comes up while the rate manager reports that it is showing.
  if (const RateManager* rate = root ? root->rateManager() : nullptr; rate && rate->IsShow()) return false;
  const sdk::AdMediationSdk* ads = Sdk();
  return ads && ads->IsInterstitialReady(GetInterstitialKey());
}

bool AdsManager::ShowInterstitial(std::function<void()> action, float delai, bool force) {
  // A request while another one waits for its advert would lose that one's continuation (and
  // the screen change it carries): it is answered at once instead, like a refused request.
  if (!IsInterstitial(force) || _aInterstitial || _interstitialVisible) {
    _canDisplayInterstitial = true;
    // The continuation runs before the call returns, so a caller that gets false must not run it
    // again.
    if (action) action();
    return false;
  }
  SetVisible(iInterstitial, delai >= 0.0f);
  KXManager* root = kxManager();
  if (SoundManager* sound = root ? root->soundManager() : nullptr) sound->PauseMusic();
  // An empty action is replaced by one that does nothing, because a non-empty _aInterstitial is
  // what marks the request as pending and turns away the next one.
  _aInterstitial = action ? std::move(action) : [] {};
  if (delai > 0.0f) {
    // With `delai` 0.5 the SDK is asked half a scaled second later. _aInterstitial is already set,
    // so requests made during the wait are refused.
    StartRoutine(CallAfter(delai, [this] { ShowInterstitialNow(); }));
  } else {
    ShowInterstitialNow();
  }
  return true;
}

void AdsManager::ShowInterstitialNow() {
  if (sdk::AdMediationSdk* ads = Sdk()) ads->ShowInterstitial(GetInterstitialKey());
}

void AdsManager::OnInterstitialLoadFailed(const std::string& /*adUnitId*/, const sdk::ErrorInfo& /*error*/) {
  // A retry that fails comes back to this handler, so attempts go on, 2 scaled seconds after each
  // failure, until a load succeeds.
  StartRoutine(CallAfter(kLoadRetrySeconds, [this] { LoadInterstitial(); }));
}

void AdsManager::OnInterstitialDisplayFailed(const std::string& /*adUnitId*/, const sdk::ErrorInfo& /*error*/,
                                             const sdk::AdInfo& /*info*/) {
  LoadInterstitial();
  // The menus rely on their continuation: it still runs, once, and the game goes on as after
  // a closed advert (music back, overlay gone).
  KXManager* root = kxManager();
  if (SoundManager* sound = root ? root->soundManager() : nullptr) sound->UnPauseMusic();
  SetVisible(iInterstitial, false);
  // The slot is emptied before the action runs: the action can then make a new request without
  // finding the old one pending, and it cannot run twice. The interval is not restarted here, as
  // no advert was seen.
  std::function<void()> action = std::exchange(_aInterstitial, nullptr);
  if (action) action();
}

void AdsManager::OnInterstitialDisplayed(const std::string& /*adUnitId*/, const sdk::AdInfo& /*info*/) {
  _interstitialVisible = true;
  // The address of the field is the key of the hold, so the same address must be used to release
  // it. Each format has its own key, and releasing one leaves the other in place.
  world().time().AddPauseHold(&_interstitialHold);
  KXManager* root = kxManager();
  // Counted when the advert is displayed, not when it is requested, so refused and failed requests
  // stay out of the figures.
  if (AnalyticsManager* analytics = root ? root->analyticsManager() : nullptr) analytics->InterstitialShow();
  if (KXDataManager* data = root ? root->dataManager() : nullptr) data->IncrementInterstitialsNb();
}

void AdsManager::OnInterstitialClicked(const std::string& /*adUnitId*/, const sdk::AdInfo& /*info*/) {
  KXManager* root = kxManager();
  if (AnalyticsManager* analytics = root ? root->analyticsManager() : nullptr) analytics->InterstitialClick();
}

void AdsManager::OnInterstitialHidden(const std::string& /*adUnitId*/, const sdk::AdInfo& /*info*/) {
  // The flag and the pause hold are cleared before the continuation runs, so that it finds the
  // game free of this advert.
  _interstitialVisible = false;
  world().time().RemovePauseHold(&_interstitialHold);
  LoadInterstitial();
  KXManager* root = kxManager();
  if (SoundManager* sound = root ? root->soundManager() : nullptr) sound->UnPauseMusic();
  // The overlay, if one was asked for, has stayed up since the request; nothing removes it when
  // the advert appears.
  SetVisible(iInterstitial, false);
  std::function<void()> action = std::exchange(_aInterstitial, nullptr);
  if (action) action();
  // The interval counts from closing, not from display, and restarts after forced adverts too.
  _delayInterstitial = GetInterstitialDelay();
}

void AdsManager::OnInterstitialRevenuePaid(const std::string& adUnitId, const sdk::AdInfo& info) {
  RecordRevenue(adUnitId, info, &SessionData::ads_interstitial);
}

// ---- rewarded adverts -------------------------------------------------------------------

bool AdsManager::IsRewardBasedVideo() const {
  const sdk::AdMediationSdk* ads = Sdk();
  // Neither the interval, the rate manager nor the first-request refusal applies to rewarded
  // adverts: set up and loaded is enough.
  return _isEnableRewarded && ads && ads->IsRewardedAdReady(GetRewardedKey());
}

bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
  // A request while another rewarded advert is on its way or on screen is answered at once:
  // taking its place would leave the first caller without an answer.
  if (!IsRewardBasedVideo() || _aRewarded || _rewardedVisible) {
    // A refusal is reported as "no reward" inside the call, so the caller's callback gets an
    // answer on this path too.
    if (action) action(false);
    return false;
  }
  _aRewarded = action ? std::move(action) : [](bool) {};
  KXManager* root = kxManager();
  if (SoundManager* sound = root ? root->soundManager() : nullptr) sound->PauseMusic();
  // Cleared for each request, so a reward earned with an earlier advert cannot count for this one.
  _finishRewarded = false;
  // IsRewardBasedVideo() has just returned true, which implies a non-null Sdk().
  Sdk()->ShowRewardedAd(GetRewardedKey());
  return true;
}

void AdsManager::OnRewardedLoadFailed(const std::string& /*adUnitId*/, const sdk::ErrorInfo& /*error*/) {
  StartRoutine(CallAfter(kLoadRetrySeconds, [this] { LoadRewardedAd(); }));
}

void AdsManager::OnRewardedDisplayFailed(const std::string& /*adUnitId*/, const sdk::ErrorInfo& /*error*/,
                                         const sdk::AdInfo& /*info*/) {
  LoadRewardedAd();
  // As for interstitials: the caller hears back (no reward) and the music comes back.
  KXManager* root = kxManager();
  if (SoundManager* sound = root ? root->soundManager() : nullptr) sound->UnPauseMusic();
  std::function<void(bool)> action = std::exchange(_aRewarded, nullptr);
  if (action) action(false);
}

void AdsManager::OnRewardedDisplayed(const std::string& /*adUnitId*/, const sdk::AdInfo& /*info*/) {
  _rewardedVisible = true;
  world().time().AddPauseHold(&_rewardedHold);
  KXManager* root = kxManager();
  if (AnalyticsManager* analytics = root ? root->analyticsManager() : nullptr) analytics->RewardedShow();
  if (KXDataManager* data = root ? root->dataManager() : nullptr) data->IncrementRewardedsNb();
}

void AdsManager::OnRewardedReceivedReward(const std::string& /*adUnitId*/, const sdk::Reward& /*reward*/,
                                          const sdk::AdInfo& /*info*/) {
  // Only noted here. The caller gets its answer in OnRewardedHidden(), once the advert has closed.
  _finishRewarded = true;
}

void AdsManager::OnRewardedClicked(const std::string& /*adUnitId*/, const sdk::AdInfo& /*info*/) {
  KXManager* root = kxManager();
  if (AnalyticsManager* analytics = root ? root->analyticsManager() : nullptr) analytics->RewardedClick();
}

void AdsManager::OnRewardedHidden(const std::string& /*adUnitId*/, const sdk::AdInfo& /*info*/) {
  _rewardedVisible = false;
  world().time().RemovePauseHold(&_rewardedHold);
  LoadRewardedAd();
  KXManager* root = kxManager();
  if (SoundManager* sound = root ? root->soundManager() : nullptr) sound->UnPauseMusic();
  std::function<void(bool)> action = std::exchange(_aRewarded, nullptr);
  // The flag is passed by value, so an action that requests another rewarded advert, and thereby
  // clears it, still sees its own result.
  if (action) action(_finishRewarded);
}

void AdsManager::OnRewardedRevenuePaid(const std::string& adUnitId, const sdk::AdInfo& info) {
  RecordRevenue(adUnitId, info, &SessionData::ads_rewarded);
}

// ---- banner -----------------------------------------------------------------------------

void AdsManager::HideBanner(bool hide) {
  if (!_isEnableBanner) {
    KXConfig::LogWarning(world().log(), "[Ads] not init");
    return;
  }
  // Remembered so that DisplayGDPR() can tell whether to bring the banner back afterwards.
  _bannerHide = hide;
  if (sdk::AdMediationSdk* ads = Sdk()) {
    if (hide) {
      ads->HideBanner(GetBannerKey());
    } else {
      ads->ShowBanner(GetBannerKey());
    }
  }
  SetVisible(iBanner, !hide);
}

void AdsManager::OnBannerLoaded(const std::string& /*adUnitId*/, const sdk::AdInfo& /*info*/) {
  KXManager* root = kxManager();
  // Reported for each load event, whether or not the banner is shown at that moment.
  if (AnalyticsManager* analytics = root ? root->analyticsManager() : nullptr) analytics->BannerShow();
}

void AdsManager::OnBannerClicked(const std::string& /*adUnitId*/, const sdk::AdInfo& /*info*/) {
  KXManager* root = kxManager();
  if (AnalyticsManager* analytics = root ? root->analyticsManager() : nullptr) analytics->BannerClick();
}

void AdsManager::OnBannerRevenuePaid(const std::string& adUnitId, const sdk::AdInfo& info) {
  RecordRevenue(adUnitId, info, &SessionData::ads_banner);
}

// ---- consent ----------------------------------------------------------------------------

void AdsManager::DisplayGDPR() {
  KXManager* root = kxManager();
  GdprManager* gdpr = root ? root->gdprManager() : nullptr;
  // _hasDataPrivacy is also false until the SDK has initialised, so an early call opens the
  // privacy page.
  if (!_hasDataPrivacy || !gdpr) {
    world().Get<engine::platform::UrlOpener>().Open(world().Get<ServiceSettings>().dataPrivacyUrl);
    return;
  }
  // Read before HideBanner(true), which overwrites _bannerHide.
  const bool bannerWasShown = _isEnableBanner && !_bannerHide;
  if (bannerWasShown) HideBanner(true);
  // The consent screens can close after this manager is gone; the Ref is checked before anything
  // is touched.
  engine::Ref<AdsManager> self(this);
  gdpr->Show([self, bannerWasShown] {
    AdsManager* ads = self.Get();
    if (!ads) return;
    // The new choice reaches the SDK before the banner returns. A banner that was hidden
    // beforehand stays hidden.
    ads->PassConsent();
    if (bannerWasShown) {
      ads->HideBanner(true);
      ads->HideBanner(false);
    }
  });
}

// ---- revenue, frames, helpers -----------------------------------------------------------

AdData AdsManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::AdInfo& info) const {
  // Fills a new record, whereas RecordRevenue() fills one taken from analytics; both go through
  // FillAdRecord() and give the same fields.
  AdData data;
  FillAdRecord(data, adUnitId, info);
  return data;
}

void AdsManager::FillAdRecord(AdData& data, const std::string& adUnitId, const sdk::AdInfo& info) const {
  data.revenue = static_cast<float>(info.revenue);
  AdRecordStock::Put(data.country_code, _sdkConfiguration ? std::string_view(_sdkConfiguration->countryCode) : "");
  AdRecordStock::Put(data.network_name, info.networkName);
  // The identifier carried by the impression wins; the one given to the callback is used only when
  // that is empty.
  AdRecordStock::Put(data.ad_unit_id, info.adUnitIdentifier.empty() ? adUnitId : info.adUnitIdentifier);
  AdRecordStock::Put(data.network_placement, info.networkPlacement);
  AdRecordStock::Put(data.placement, info.placement);
  AdRecordStock::Put(data.creative_id, info.creativeIdentifier);
}

void AdsManager::RecordRevenue(const std::string& adUnitId, const sdk::AdInfo& info,
                               std::vector<AdData> SessionData::*list) {
  KXManager* root = kxManager();
  AnalyticsManager* analytics = root ? root->analyticsManager() : nullptr;
  // Without analytics there is no session to hold the record, and the impression is dropped.
  if (!analytics) return;
  std::vector<AdData>& records = analytics->GetSession().*list;
  AdData record = analytics->TakeAdRecord();
  FillAdRecord(record, adUnitId, info);
  records.push_back(std::move(record));
}

void AdsManager::Update() {
  if (engine::GameObject* loader = iLoader.Get())
    loader->transform().Rotate({0.0f, 0.0f, kSpinnerDegreesPerSecond * world().time().deltaTime()});
  // Unscaled time keeps the interval running while the game is paused. The last step may end below
  // zero (0.010 - 0.016 = -0.006), which is why IsInterstitial() tests for <= 0.
  if (_delayInterstitial > 0.0f) _delayInterstitial -= world().time().unscaledDeltaTime();
}

void AdsManager::SetVisible(const engine::Ref<engine::GameObject>& object, bool visible) {
  if (engine::GameObject* o = object.Get()) o->SetActive(visible);
}

// Both parameters are taken by value so that they live in the coroutine across the wait. `action`
// must not be empty: it is called without a test.
engine::Routine AdsManager::CallAfter(float seconds, std::function<void()> action) {
  co_await engine::WaitSeconds(seconds);
  action();
}

}  // namespace Korvath::ServiceKit
