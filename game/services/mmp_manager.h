#pragma once
/// `MmpManager`: fans named events out to the attribution services the configuration switches
/// on, and raises `OnMmpsInit` once, when they have been started (even with both off).
/// Events are dropped while the player refuses analytics consent, and the services are told
/// the consent at start and whenever it changes.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/events/event.h"
#include "game/services/mmp_base_manager.h"

namespace Korvath::ServiceKit {

class KXDataManager;

class MmpManager : public BaseManager {
 public:
  /// Raised once, at the end of Init. Listeners added later are never called.
  engine::Event<> OnMmpsInit;
  /// The two attribution managers (set in the scene).
  engine::Ref<MmpBaseManager> adjustManager;
  engine::Ref<MmpBaseManager> tenjinManager;

  ServiceRole serviceRole() const override { return ServiceRole::Mmp; }

  /// Activates and starts every active service in order, tells them the consent, raises
  /// OnMmpsInit. Later calls do nothing.
  void Init();
  /// Sends `eventName` to every active service, unless analytics consent is refused.
  void SendEvent(const std::string& eventName);
  void SetConsent(bool consent);
  bool initialised() const { return _initialised; }

 protected:
  /// Creation step: the scene search, then the list of active services (adjust, then tenjin).
  void Awake() override;
  void OnDestroy() override;

 private:
  void BuildList();
  KXDataManager* Data() const;
  void OnConsentChanged(bool consent) { SetConsent(consent); }

  std::vector<engine::Ref<MmpBaseManager>> _mmps;
  bool _listBuilt = false;
  bool _initialised = false;
  engine::Ref<engine::Component> _consentSource;
};

}  // namespace Korvath::ServiceKit
