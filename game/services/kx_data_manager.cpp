/*
 * Turns stored counters into attribution events and keeps the first-start time and the analytics
 * consent. The three public increments share one path: Increment saves the new count, compares it
 * with that counter's milestone table and, on a match, sends an event through the MmpManager
 * reached from the service root.
 */
#include "game/services/kx_data_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/error.h"
#include "engine/platform/calendar_clock.h"
#include "game/services/kx_manager.h"
#include "game/services/mmp_manager.h"

namespace Korvath::ServiceKit {

void KXDataManager::Awake() {
  ADataManager::Awake();
  if (!HasKey(TIMESTAMP)) SetInt(TIMESTAMP, GetTimestamp());
}

int KXDataManager::GetTimestamp() const {
  return static_cast<int>(world().Get<engine::platform::CalendarClock>().NowUnixMillis() / 1000);
}

int KXDataManager::GetDiffTimestamp() const { return GetTimestamp() - GetInt(TIMESTAMP, 0); }

void KXDataManager::SetGdprAnalytics(bool analytics) {
  SetBool(GDPR_ANALYTICS, analytics);
  onGdprAnalyticsChanged.Raise(analytics);
}

void KXDataManager::IncrementInterstitialsNb() {
  Increment(INTERSTITIALS_NB, interstitialsWatchedMilestones, "_interstitials_watched");
}

void KXDataManager::IncrementRewardedsNb() {
  Increment(REWARDEDS_NB, rewardedsWatchedMilestones, "_rewardeds_watched");
}

void KXDataManager::IncrementLevelPlayed() { Increment(LEVEL_PLAYED, levelPlayedMilestones, "_level_played"); }

void KXDataManager::Increment(std::string_view key, std::span<const int> milestones, std::string_view suffix) {
  const int n = GetInt(key, 0) + 1;
  SetInt(key, n);
  // The match is by equality and the count is already stored: with the default table {2, 5, 7},
  // the second rewarded advert sends "2_rewardeds_watched" and the third returns here, without
  // needing an MmpManager.
  if (std::find(milestones.begin(), milestones.end(), n) == milestones.end()) return;
  MmpManager* mmp = kxManager<KXManager>()->mmpManager();
  if (!mmp) throw engine::MissingObject("MmpManager below the service root");
  mmp->SendEvent(std::to_string(n) + std::string(suffix));
}

}  // namespace Korvath::ServiceKit
