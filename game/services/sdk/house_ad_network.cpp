/*
 * Simulates ad loads, full-screen cards and banners on a private clock that only Pump moves. A
 * request changes the unit's state in `_units` and queues a callback with At; a later Pump fires
 * it, and the callback raises the events. A full-screen advert passes through Load, FinishLoad,
 * Show and CloseCard: its ready flag gates the step from load to show, and Show refuses while
 * `_card` is set. Banners never become ready: each filled load is an impression at once, and Pump
 * starts the next load when a visible banner's refresh falls due.
 */
#include "game/services/sdk/house_ad_network.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "game/services/sdk/sdk_journal.h"

namespace Korvath::ServiceKit::sdk {
namespace {

constexpr int kNoFill = 204;
constexpr int kSwitchedOff = -1;
constexpr int kNotReady = -24;

std::string_view KindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Rewarded:
      return "rewarded";
    case AdKind::Banner:
      return "banner";
  }
  return "advert";
}

}  // namespace

// `_draws` reads `_settings`, not the moved-from parameter, so `_settings` must stay declared
// before it. A seed of 0 becomes 1 because the shifts and xors in DrawFill would turn zero into
// zero for ever.
HouseAdNetwork::HouseAdNetwork(engine::World& world, HouseAdSettings settings, bool autoClose, SdkJournal* journal)
    : _world(world),
      _settings(std::move(settings)),
      _autoClose(autoClose),
      _journal(journal),
      _draws(_settings.seed ? _settings.seed : 1u) {}

void HouseAdNetwork::SetSdkKey(const std::string& key) {
  _sdkKey = key;
  Note("set_sdk_key", {{"key_set", !key.empty()}});
}

void HouseAdNetwork::SetUserId(const std::string& userId) {
  _userId = userId;
  Note("set_user_id", {{"user_id", userId}});
}

void HouseAdNetwork::InitializeSdk() {
  // `_initializing` is not reset afterwards, so a second call raises no second event, whether it
  // comes during the delay or later.
  if (_initializing || _initialized) return;
  _initializing = true;
  Note("initialize", {});
  At(_now + _settings.initDelaySeconds, [this] {
    // Set before the event so that a handler asking IsInitialized already gets true.
    _initialized = true;
    SdkConfiguration configuration;
    configuration.consentDialogState = _settings.consentRulesApply ? SdkConfiguration::ConsentDialogState::Applies
                                                                   : SdkConfiguration::ConsentDialogState::DoesNotApply;
    configuration.countryCode = _settings.countryCode;
    Verbose("initialised");
    onSdkInitialized.Raise(configuration);
  });
}

void HouseAdNetwork::SetHasUserConsent(bool consent) {
  _userConsent = consent;
  Note("set_user_consent", {{"consent", consent}});
}

void HouseAdNetwork::SetIsAgeRestrictedUser(bool restricted) {
  _ageRestricted = restricted;
  Note("set_age_restricted", {{"restricted", restricted}});
}

void HouseAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  // The entry may already exist, made by SetBannerPlacement, and then keeps its placement.
  // `created` tells such an entry from a real banner.
  Unit& unit = _units[adUnitId];
  unit.kind = AdKind::Banner;
  if (unit.created) return;
  unit.created = true;
  Note("create_banner",
       {{"ad_unit", adUnitId}, {"position", position == BannerPosition::TopCenter ? "top" : "bottom"}});
  Load(AdKind::Banner, adUnitId);
}

void HouseAdNetwork::SetBannerPlacement(const std::string& adUnitId, const std::string& placement) {
  // Makes the unit when it is missing, so the placement can be set before CreateBanner. It reaches
  // the events with the next impression.
  _units[adUnitId].placement = placement;
}

void HouseAdNetwork::ShowBanner(const std::string& adUnitId) {
  auto it = _units.find(adUnitId);
  if (it == _units.end() || !it->second.created) return;
  it->second.visible = true;
  // The interval restarts at each show: shown at 10 s with the default 30 s, the banner refreshes
  // at 40 s.
  it->second.nextRefresh = _now + _settings.bannerRefreshSeconds;
  Note("show_banner", {{"ad_unit", adUnitId}});
}

void HouseAdNetwork::HideBanner(const std::string& adUnitId) {
  auto it = _units.find(adUnitId);
  if (it == _units.end() || !it->second.created) return;
  it->second.visible = false;
  Note("hide_banner", {{"ad_unit", adUnitId}});
}

bool HouseAdNetwork::bannerVisible(const std::string& adUnitId) const {
  auto it = _units.find(adUnitId);
  return it != _units.end() && it->second.visible;
}

const std::string& HouseAdNetwork::bannerPlacement(const std::string& adUnitId) const {
  // Static because a reference is returned: an unknown unit needs a string that outlives the call.
  static const std::string kNone;
  auto it = _units.find(adUnitId);
  return it == _units.end() ? kNone : it->second.placement;
}

bool HouseAdNetwork::IsInterstitialReady(const std::string& adUnitId) const {
  auto it = _units.find(adUnitId);
  return it != _units.end() && it->second.kind == AdKind::Interstitial && it->second.ready;
}

bool HouseAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
  auto it = _units.find(adUnitId);
  return it != _units.end() && it->second.kind == AdKind::Rewarded && it->second.ready;
}

void HouseAdNetwork::ShowMediationDebugger() {
  ++_debuggerOpenings;
  Note("mediation_debugger", {});
  Verbose("mediation debugger opened");
}

void HouseAdNetwork::Load(AdKind kind, const std::string& adUnitId) {
  if (adUnitId.empty()) return;
  Unit& unit = _units[adUnitId];
  unit.kind = kind;
  // One load per unit at a time, and a ready advert must be used up before the next. Such a
  // repeated request gets no event of its own.
  if (unit.loading || unit.ready) return;
  unit.loading = true;
  unit.loadingKind = kind;
  // Units are never removed, so the entry outlives the load; the capture fits std::function's
  // inline storage (a banner refresh schedules its load without allocating).
  const auto* entry = &*_units.find(adUnitId);
  At(_now + _settings.loadDelaySeconds, [this, entry] { FinishLoad(entry->second.loadingKind, entry->first); });
}

void HouseAdNetwork::FinishLoad(AdKind kind, const std::string& adUnitId) {
  Unit& unit = _units.find(adUnitId)->second;
  // Cleared before any event so that a failure handler can ask for a new load at once; Load would
  // otherwise ignore it.
  unit.loading = false;
  // With `failLoads` set no draw is made, so the sequence of fill draws doesn't advance.
  const bool filled = !_settings.failLoads && DrawFill();
  if (!filled) {
    const ErrorInfo error =
        _settings.failLoads ? ErrorInfo{kSwitchedOff, "loads are switched off"} : ErrorInfo{kNoFill, "No Fill"};
    Verbose("{} {} failed to load: {}", KindName(kind), adUnitId, error.message);
    if (kind == AdKind::Banner) {
      banner.onAdLoadFailed.Raise(adUnitId, error);
    } else {
      EventsOf(kind).onAdLoadFailed.Raise(adUnitId, error);
    }
    return;
  }
  Verbose("{} {} loaded", KindName(kind), adUnitId);
  if (kind == AdKind::Banner) {
    BannerImpression(adUnitId);
    return;
  }
  // Set before the event so that a handler can show the advert straight away. The info is unpaid:
  // no impression is counted and its revenue is 0.
  unit.ready = true;
  EventsOf(kind).onAdLoaded.Raise(adUnitId, InfoFor(kind, adUnitId, unit, false));
}

void HouseAdNetwork::BannerImpression(const std::string& adUnitId) {
  Unit& unit = _units.find(adUnitId)->second;
  // The unit's own copy is refilled in place: a refresh reuses the room its texts have.
  FillInfo(unit.bannerInfo, AdKind::Banner, adUnitId, unit, true);
  const AdInfo& info = unit.bannerInfo;
  banner.onAdLoaded.Raise(adUnitId, info);
  banner.onAdRevenuePaid.Raise(adUnitId, info);
}

void HouseAdNetwork::Show(AdKind kind, const std::string& adUnitId) {
  auto it = _units.find(adUnitId);
  // Taken before the flag is cleared below, so the journal tells whether the advert was ready when
  // asked for.
  const bool ready = it != _units.end() && it->second.kind == kind && it->second.ready;
  Note(kind == AdKind::Rewarded ? "show_rewarded" : "show_interstitial", {{"ad_unit", adUnitId}, {"ready", ready}});
  if (!ready || _settings.failDisplays || _card) {
    if (ready) it->second.ready = false;  // a failed display uses the advert up
    // The first cause that holds is reported: the failure switch, then a card on screen, then a
    // missing advert.
    const ErrorInfo error = _settings.failDisplays ? ErrorInfo{kSwitchedOff, "displays are switched off"}
                            : _card                ? ErrorInfo{kNotReady, "another advert is on screen"}
                                                   : ErrorInfo{kNotReady, "no advert loaded"};
    // Due at once, yet fired by a Pump, so the caller gets its answer after Show has returned. The
    // id is captured by value because the caller's string may be gone by then.
    At(_now, [this, kind, adUnitId, error] {
      Verbose("{} {} failed to display: {}", KindName(kind), adUnitId, error.message);
      AdInfo info;
      info.adUnitIdentifier = adUnitId;
      EventsOf(kind).onAdDisplayFailed.Raise(adUnitId, error, info);
    });
    return;
  }
  // Used up at the request, not at the display: a second Show for the same unit before the next
  // Pump fails as not loaded.
  it->second.ready = false;
  At(_now, [this, kind, adUnitId] {
    Unit& unit = _units[adUnitId];
    _card = Card{kind, adUnitId, InfoFor(kind, adUnitId, unit, true), 0.0};
    // Copied because a handler of onCardShown may call CloseCard, which resets `_card` while the
    // events below still need the info.
    const AdInfo info = _card->info;
    Verbose("{} {} displayed", KindName(kind), adUnitId);
    onCardShown.Raise(*_card);
    EventsOf(kind).onAdDisplayed.Raise(adUnitId, info);
    EventsOf(kind).onAdRevenuePaid.Raise(adUnitId, info);
  });
}

void HouseAdNetwork::CloseCard() {
  if (!_card) return;
  // The card is taken out and `_card` reset before any event, so handlers see no card on screen
  // and can show the next advert.
  const Card card = std::move(*_card);
  _card.reset();
  // With the default 5 s, a rewarded card closed at 4.9 s pays nothing. Pump closes on the same
  // limit, so a rewarded card that closes itself has earned its reward.
  const bool fullLength = card.shownSeconds >= _settings.rewardedSeconds;
  Note("card_closed", {{"ad_unit", card.adUnitId}, {"seconds", card.shownSeconds}});
  onCardClosed.Raise();
  FullScreenAdEvents& events = EventsOf(card.kind);
  if (card.kind == AdKind::Rewarded && fullLength)
    events.onAdReceivedReward.Raise(card.adUnitId, Reward{"coins", 1}, card.info);
  Verbose("{} {} hidden", KindName(card.kind), card.adUnitId);
  events.onAdHidden.Raise(card.adUnitId, card.info);
}

void HouseAdNetwork::ClickCard() {
  if (!_card) return;
  Note("card_clicked", {{"ad_unit", _card->adUnitId}});
  // A handler may close the card during the event, so the event works on a copy.
  const Card card = *_card;
  EventsOf(card.kind).onAdClicked.Raise(card.adUnitId, card.info);
}

void HouseAdNetwork::Pump(float unscaledSeconds) {
  // A negative step counts as zero, so the clock can't run backwards.
  _now += std::max(0.0f, unscaledSeconds);
  if (_card) {
    _card->shownSeconds += std::max(0.0f, unscaledSeconds);
    const double limit =
        _card->kind == AdKind::Rewarded ? _settings.rewardedSeconds : _settings.interstitialAutoCloseSeconds;
    // Runs before the queue is fired, so a card that appears in this pump starts counting its time
    // in the next one.
    if (_autoClose && _card->shownSeconds >= limit) CloseCard();
  }
  for (auto& [id, unit] : _units) {
    if (unit.kind == AdKind::Banner && unit.visible && _settings.bannerRefreshSeconds > 0.0f &&
        _now >= unit.nextRefresh) {
      // Counted from now, not from the missed time, so a long frame causes one refresh and no
      // burst: due at 40 s but pumped at 47 s, the next is at 77 s. Load finds an existing id here
      // and adds nothing to the map being walked.
      unit.nextRefresh = _now + _settings.bannerRefreshSeconds;
      if (!unit.loading) Load(AdKind::Banner, id);
    }
  }
  // Fire what is due in the order it was asked for; what a handler asks for waits for a later pump.
  // The list of what fires keeps its capacity from pump to pump (a pump inside a handler gets
  // its own).
  std::vector<Due> due = std::move(_firing);
  due.clear();
  // Due entries leave `_due` before the first one fires, because handlers add to `_due` through At
  // and would invalidate the iterators. Order is that of asking, not of time: an entry due at 6.0
  // that was queued before one due at 5.5 fires first when one pump reaches both.
  for (auto it = _due.begin(); it != _due.end();) {
    if (it->at <= _now) {
      due.push_back(std::move(*it));
      it = _due.erase(it);
    } else {
      ++it;
    }
  }
  for (Due& d : due) d.fire();
  due.clear();
  _firing = std::move(due);
}

AdInfo HouseAdNetwork::InfoFor(AdKind kind, const std::string& adUnitId, Unit& unit, bool paid) {
  AdInfo info;
  FillInfo(info, kind, adUnitId, unit, paid);
  return info;
}

void HouseAdNetwork::FillInfo(AdInfo& info, AdKind kind, const std::string& adUnitId, Unit& unit, bool paid) {
  // Counted before the creative identifier is built, so it carries the new number: an
  // interstitial's first load reports "house-interstitial-0" with no revenue, its first display
  // "house-interstitial-1" with the set revenue.
  if (paid) ++unit.impressions;
  info.adUnitIdentifier.assign(adUnitId);
  info.networkName.assign("HouseAds");
  info.networkPlacement.clear();
  fmt::format_to(std::back_inserter(info.networkPlacement), "house_{}", KindName(kind));
  info.placement.assign(unit.placement);
  info.creativeIdentifier.clear();
  fmt::format_to(std::back_inserter(info.creativeIdentifier), "house-{}-{}", KindName(kind), unit.impressions);
  info.revenue = !paid                          ? 0.0
                 : kind == AdKind::Interstitial ? _settings.interstitialRevenue
                 : kind == AdKind::Rewarded     ? _settings.rewardedRevenue
                                                : _settings.bannerRevenue;
}

void HouseAdNetwork::At(double seconds, std::function<void()> fire) { _due.push_back({seconds, std::move(fire)}); }

// A xorshift generator, so the same seed gives the same run of fills. A full rate returns early
// without a draw. The draw is cut to 0..0.999999 and must lie below the rate: a remainder of
// 250000 gives 0.25, which fills at a rate of 0.3 but not at 0.25, and a rate of 0 never fills.
bool HouseAdNetwork::DrawFill() {
  if (_settings.fillRate >= 1.0f) return true;
  _draws ^= _draws << 13;
  _draws ^= _draws >> 17;
  _draws ^= _draws << 5;
  return static_cast<float>(_draws % 1000000u) / 1000000.0f < _settings.fillRate;
}

void HouseAdNetwork::Note(std::string_view call, std::initializer_list<JournalField> fields) {
  if (_journal) _journal->Write("ads", call, fields);
}

void HouseAdNetwork::Log(fmt::string_view format, fmt::format_args args) {
  std::string line = "[HouseAds] ";
  fmt::vformat_to(std::back_inserter(line), format, args);
  _world.log().Info(line);
}

}  // namespace Korvath::ServiceKit::sdk
