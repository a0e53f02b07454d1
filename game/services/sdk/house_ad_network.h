#pragma once
/// `HouseAdNetwork`: the desktop ad-mediation SDK. It serves the maker's own adverts: loads
/// fill after a delay (with a fill rate and failure switches from HouseAdSettings), a shown
/// full-screen advert is a card that the player closes (the house-ad card screen presses
/// CloseCard) or that closes itself after a set time when nobody can close it, and every
/// impression pays a made-up revenue. Time is unscaled: the game is paused while the card shows.
///
/// Events are raised from Pump (once per frame, input phase) or from the card's presses, never
/// inside the call that asked for them.

#include <fmt/core.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/events/event.h"
#include "game/services/sdk/ad_mediation.h"
#include "game/services/sdk/house_ad_settings.h"
#include "game/services/sdk/sdk_journal.h"

namespace Korvath::ServiceKit::sdk {

enum class AdKind { Interstitial, Rewarded, Banner };

class HouseAdNetwork final : public AdMediationSdk {
 public:
  /// `autoClose`: the card closes itself (no window to press in). `journal` may be null.
  HouseAdNetwork(engine::World& world, HouseAdSettings settings, bool autoClose, SdkJournal* journal);

  // AdMediationSdk
  void SetSdkKey(const std::string& key) override;
  void SetUserId(const std::string& userId) override;
  void SetVerboseLogging(bool enabled) override { _verbose = enabled; }
  void InitializeSdk() override;
  bool IsInitialized() const override { return _initialized; }
  void SetHasUserConsent(bool consent) override;
  void SetIsAgeRestrictedUser(bool restricted) override;
  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void LoadInterstitial(const std::string& adUnitId) override { Load(AdKind::Interstitial, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId) override { Show(AdKind::Interstitial, adUnitId); }
  void LoadRewardedAd(const std::string& adUnitId) override { Load(AdKind::Rewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const override;
  void ShowRewardedAd(const std::string& adUnitId) override { Show(AdKind::Rewarded, adUnitId); }
  void ShowMediationDebugger() override;

  /// Advances the network's clock by `unscaledSeconds` and raises what is due.
  void Pump(float unscaledSeconds) override;

  /// The full-screen card on screen, if any.
  struct Card {
    AdKind kind = AdKind::Interstitial;
    std::string adUnitId;
    AdInfo info;
    double shownSeconds = 0.0;  ///< unscaled seconds since it appeared
  };
  const std::optional<Card>& card() const { return _card; }
  /// The player closes the card: a rewarded card that ran its full length pays its reward first.
  void CloseCard();
  /// The player presses the advert on the card.
  void ClickCard();
  /// Raised when a card appears and after it closed (the card screen builds and removes itself).
  engine::Event<const Card&> onCardShown;
  engine::Event<> onCardClosed;

  bool userConsent() const { return _userConsent; }
  bool ageRestricted() const { return _ageRestricted; }
  bool bannerVisible(const std::string& adUnitId) const;
  const std::string& bannerPlacement(const std::string& adUnitId) const;
  const std::string& sdkKey() const { return _sdkKey; }
  const std::string& userId() const { return _userId; }
  int mediationDebuggerOpenings() const { return _debuggerOpenings; }
  const HouseAdSettings& settings() const { return _settings; }
  bool autoClose() const { return _autoClose; }
  bool verboseLogging() const { return _verbose; }

 private:
  struct Unit {
    AdKind kind = AdKind::Interstitial;
    bool loading = false;
    bool ready = false;
    int impressions = 0;
    // Banners only.
    bool created = false;
    bool visible = false;
    std::string placement;
    double nextRefresh = 0.0;
    /// The kind the load in progress was asked for.
    AdKind loadingKind = AdKind::Interstitial;
    /// Banners: the facts of the latest impression (events carry a reference to it).
    AdInfo bannerInfo;
  };
  struct Due {
    double at;
    std::function<void()> fire;
  };

  void Load(AdKind kind, const std::string& adUnitId);
  void FinishLoad(AdKind kind, const std::string& adUnitId);
  void Show(AdKind kind, const std::string& adUnitId);
  void BannerImpression(const std::string& adUnitId);
  AdInfo InfoFor(AdKind kind, const std::string& adUnitId, Unit& unit, bool paid);
  /// Sets every field of `info` (counting the impression when `paid`), reusing its texts' room.
  void FillInfo(AdInfo& info, AdKind kind, const std::string& adUnitId, Unit& unit, bool paid);
  FullScreenAdEvents& EventsOf(AdKind kind) { return kind == AdKind::Rewarded ? rewarded : interstitial; }
  void At(double seconds, std::function<void()> fire);
  bool DrawFill();
  void Note(std::string_view call, std::initializer_list<JournalField> fields);
  /// Logs "[HouseAds] " and the formatted line when verbose logging is on (nothing is formatted
  /// otherwise).
  template <class... T>
  void Verbose(fmt::format_string<T...> format, T&&... args) {
    if (_verbose) Log(format, fmt::make_format_args(args...));
  }
  void Log(fmt::string_view format, fmt::format_args args);

  engine::World& _world;
  HouseAdSettings _settings;
  bool _autoClose;
  SdkJournal* _journal;
  double _now = 0.0;
  std::vector<Due> _due;
  std::vector<Due> _firing;  ///< emptied between pumps, kept for its capacity
  std::map<std::string, Unit> _units;
  std::optional<Card> _card;
  std::string _sdkKey;
  std::string _userId;
  std::uint32_t _draws;
  bool _verbose = false;
  bool _initializing = false;
  bool _initialized = false;
  bool _userConsent = false;
  bool _ageRestricted = false;
  int _debuggerOpenings = 0;
};

}  // namespace Korvath::ServiceKit::sdk
