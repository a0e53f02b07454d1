#pragma once
/// `KXDataManager`: the service library's persisted values (settings toggles, consents,
/// language, advertising id, advert and level counters) under their versioned keys, and the
/// attribution milestone events of the three counters.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/events/event.h"
#include "game/services/a_data_manager.h"

namespace Korvath::ServiceKit {

class KXDataManager : public ADataManager {
 public:
  static constexpr std::string_view TIMESTAMP = "TIMESTAMP";
  static constexpr std::string_view VIBRATION = "VIBRATION";
  static constexpr std::string_view SOUNDEFFECT = "SOUNDEFFECT";
  static constexpr std::string_view SOUNDMUSIC = "SOUNDMUSIC";
  static constexpr std::string_view LANGUAGE = "LANGUAGE";
  static constexpr std::string_view GDPR_ADS = "GDPR_ADS";
  static constexpr std::string_view GDPR_ANALYTICS = "GDPR_ANALYTICS";
  static constexpr std::string_view INTERSTITIALS_NB = "INTERSTITIALS_NB";
  static constexpr std::string_view REWARDEDS_NB = "REWARDEDS_NB";
  static constexpr std::string_view LEVEL_PLAYED = "LEVEL_PLAYED";
  static constexpr std::string_view ADVERTISING_ID = "ADVERTISING_ID";

  static constexpr bool DEFAULT_VIBRATION = true;
  static constexpr bool DEFAULT_SOUNDEFFECT = true;
  static constexpr bool DEFAULT_SOUNDMUSIC = true;
  static constexpr std::string_view DEFAULT_LANGUAGE = "EN";
  static constexpr bool DEFAULT_GDPR_ADS = true;
  static constexpr bool DEFAULT_GDPR_ANALYTICS = true;

  /// Counts at which a milestone event leaves (per object, set at construction).
  std::array<int, 3> interstitialsWatchedMilestones{10, 15, 20};
  std::array<int, 3> rewardedsWatchedMilestones{2, 5, 7};
  std::array<int, 5> levelPlayedMilestones{1, 5, 10, 20, 50};

  /// Raised with the new value after the analytics consent was stored.
  engine::Event<bool> onGdprAnalyticsChanged;

  KXDataManager() : ADataManager("", 1) {}

  /// Seconds since 1970-01-01 UTC (calendar clock, truncated, 32-bit).
  int GetTimestamp() const;
  /// GetTimestamp() minus the stored first-start TIMESTAMP (missing = 0).
  int GetDiffTimestamp() const;

  bool GetVibration() const { return GetBool(VIBRATION, DEFAULT_VIBRATION); }
  bool GetSoundEffect() const { return GetBool(SOUNDEFFECT, DEFAULT_SOUNDEFFECT); }
  bool GetSoundMusic() const { return GetBool(SOUNDMUSIC, DEFAULT_SOUNDMUSIC); }
  void ToggleVibration() { SetBool(VIBRATION, !GetVibration()); }
  void ToggleSoundEffect() { SetBool(SOUNDEFFECT, !GetSoundEffect()); }
  void ToggleSoundMusic() { SetBool(SOUNDMUSIC, !GetSoundMusic()); }

  std::string GetLanguage() const { return GetString(LANGUAGE, DEFAULT_LANGUAGE); }
  void SetLanguage(std::string_view lang) { SetString(LANGUAGE, lang); }
  bool HasLanguage() const { return HasKey(LANGUAGE); }

  bool GetGdprAds() const { return GetBool(GDPR_ADS, DEFAULT_GDPR_ADS); }
  void SetGdprAds(bool consent) { SetBool(GDPR_ADS, consent); }
  bool GetGdprAnalytics() const { return GetBool(GDPR_ANALYTICS, DEFAULT_GDPR_ANALYTICS); }
  /// Stores the analytics consent and raises onGdprAnalyticsChanged.
  void SetGdprAnalytics(bool analytics);

  std::string GetAdvertisingId() const { return GetString(ADVERTISING_ID, ""); }
  void SetAdvertisingId(std::string_view id) { SetString(ADVERTISING_ID, id); }

  int GetInterstitialsNb() const { return GetInt(INTERSTITIALS_NB, 0); }
  int GetRewardedsNb() const { return GetInt(REWARDEDS_NB, 0); }
  int GetLevelPlayed() const { return GetInt(LEVEL_PLAYED, 0); }
  /// Add 1 to the counter and send its milestone event when the new count is in its table.
  void IncrementInterstitialsNb();
  void IncrementRewardedsNb();
  void IncrementLevelPlayed();

 protected:
  /// Creation step: the base step, then TIMESTAMP = now when the store has none.
  void Awake() override;

 private:
  void Increment(std::string_view key, std::span<const int> milestones, std::string_view suffix);
};

}  // namespace Korvath::ServiceKit
