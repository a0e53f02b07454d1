#pragma once
/// `KXManager`: the service root. It registers itself as the single instance (a second root
/// removes itself), collects the service managers below it as properties, holds the
/// configuration record, counts launches and games, records the first day of play, schedules
/// the launch-count and day-one retention attribution events, and opens and closes games for
/// analytics (`OnGameStarted`, `OnGameFinished`).
///
/// The root must be created (and awoken) before every manager below it: build its object
/// first, then the managers' objects, inside one World::BuildScope (see service_root.h).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/ref.h"
#include "game/services/base_manager.h"
#include "game/services/kx_config.h"

namespace Korvath::ServiceKit {

class ABTestingManager;
class AdsManager;
class AnalyticsManager;
class FBManager;
class GdprManager;
class I18nManager;
class MmpManager;
class NoInternetManager;
class PushNotificationManager;
class RateManager;
class RequestManager;
class SettingManager;
class SoundManager;
class VibrationManager;
class KXDataManager;

class KXManager : public BaseManager {
 public:
  static constexpr std::string_view VERSION = "0.1.0";
  static constexpr std::string_view PLAYER_LAUNCH_COUNT = "KX_PLAYER_LAUNCH_COUNT";
  static constexpr std::string_view PLAYER_GAME_COUNT = "KX_PLAYER_GAME_COUNT";
  static constexpr std::string_view PLAYER_FIRST_DAY = "KX_PLAYER_FIRST_DAY";
  static constexpr std::string_view PLAYER_RETENTION_D = "KX_PLAYER_RETENTION_D";
  /// Value of PLAYER_FIRST_DAY before the first day was recorded.
  static constexpr std::string_view NO_DATE = "NoDate";

  /// The service configuration record (designer data, set before the root is awoken).
  KXConfig kxConfig;

  /// The single service root of `world` (`KXManager.instance`), or null.
  static KXManager* instance(const engine::World& world);

  /// A game is open (between OnGameStarted and OnGameFinished).
  bool HasGameStarted() const { return _hasGameStarted; }

  /// Opens a game: analytics records it and the game count grows. A start while a game is
  /// already open (a match left without finishing) counts as a new game too; analytics closes
  /// the stale record itself.
  void OnGameStarted(int level);
  /// Closes the open game (ignored when none is open): analytics and the level-played counter.
  void OnGameFinished(bool levelComplete, float score);
  /// True when the stored launch count is exactly 1.
  bool IsFirstTimeAppLaunched() const;
  /// The stored launch count (0 when missing).
  int GetPlayerLaunchCount() const;

  // Manager properties: null until a manager of that kind sits below the root. Templates so
  // that this header only needs forward declarations; callers include the manager's header.
  template <class T = ABTestingManager>
  T* abTestingManager() const {
    return Manager<T>(ServiceRole::ABTesting);
  }
  template <class T = AdsManager>
  T* adsManager() const {
    return Manager<T>(ServiceRole::Ads);
  }
  template <class T = AnalyticsManager>
  T* analyticsManager() const {
    return Manager<T>(ServiceRole::Analytics);
  }
  template <class T = FBManager>
  T* fbManager() const {
    return Manager<T>(ServiceRole::FB);
  }
  template <class T = GdprManager>
  T* gdprManager() const {
    return Manager<T>(ServiceRole::Gdpr);
  }
  template <class T = I18nManager>
  T* i18nManager() const {
    return Manager<T>(ServiceRole::I18n);
  }
  template <class T = MmpManager>
  T* mmpManager() const {
    return Manager<T>(ServiceRole::Mmp);
  }
  template <class T = NoInternetManager>
  T* noInternetManager() const {
    return Manager<T>(ServiceRole::NoInternet);
  }
  template <class T = PushNotificationManager>
  T* pushNotificationManager() const {
    return Manager<T>(ServiceRole::PushNotification);
  }
  template <class T = RateManager>
  T* rateManager() const {
    return Manager<T>(ServiceRole::Rate);
  }
  template <class T = RequestManager>
  T* requestManager() const {
    return Manager<T>(ServiceRole::Request);
  }
  template <class T = SettingManager>
  T* settingManager() const {
    return Manager<T>(ServiceRole::Setting);
  }
  template <class T = SoundManager>
  T* soundManager() const {
    return Manager<T>(ServiceRole::Sound);
  }
  template <class T = VibrationManager>
  T* vibrationManager() const {
    return Manager<T>(ServiceRole::Vibration);
  }
  /// The persisted service values.
  KXDataManager* dataManager() const;

  /// The manager filling `role`, or null.
  BaseManager* ManagerFor(ServiceRole role) const { return _managers[static_cast<std::size_t>(role)].Get(); }

 protected:
  /// Creation step, in order: refuse a second root; become the instance; scene search; collect
  /// the managers; count the launch; schedule the 20th-launch and day-one retention events;
  /// clear the debug log categories outside development builds; "Initialize !" log line.
  void Awake() override;

 private:
  template <class T>
  T* Manager(ServiceRole role) const {
    return static_cast<T*>(ManagerFor(role));
  }
  void CollectManagers();
  void CollectFrom(engine::GameObject& object);
  void ScheduleLaunchEvents(int launchCount);
  /// The first day of play (recorded today when missing); nullopt when the stored text is not a date.
  std::optional<std::int64_t> FirstDayOfPlay();
  MmpManager& RequireMmp() const;

  bool _hasGameStarted = false;
  std::array<engine::Ref<BaseManager>, kServiceRoleCount> _managers;
  engine::Ref<engine::Component> _dataManager;
};

}  // namespace Korvath::ServiceKit
