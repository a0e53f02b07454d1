/*
 * Starts the attribution services enabled in the root's configuration and passes events and
 * consent on to them. Awake builds the service list and subscribes to consent changes; Init starts
 * the listed services, tells each the current consent and only then raises OnMmpsInit, so
 * listeners can send events to services already started.
 */
#include "game/services/mmp_manager.h"

#include "engine/core/game_object.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"

namespace Korvath::ServiceKit {

void MmpManager::Awake() {
  BaseManager::Awake();
  BuildList();
  if (KXDataManager* data = Data()) {
    data->onGdprAnalyticsChanged.Add(this, &MmpManager::OnConsentChanged);
    _consentSource = data;
  }
}

void MmpManager::OnDestroy() {
  // Uses the source remembered in Awake instead of asking the root again, so the listener is
  // removed from the object it was added to, or not at all if that object is gone.
  if (auto* data = static_cast<KXDataManager*>(_consentSource.Get()))
    data->onGdprAnalyticsChanged.Remove(this, &MmpManager::OnConsentChanged);
  BaseManager::OnDestroy();
}

void MmpManager::BuildList() {
  // Also run from Init, in case the ads manager starts the services before this manager's
  // own creation step.
  if (_listBuilt) return;
  KXManager* root = kxManager();
  // Without a root _listBuilt stays false, so a later call can still build the list.
  if (!root) return;
  _listBuilt = true;
  if (root->kxConfig.MmpAdjust && adjustManager) _mmps.push_back(adjustManager);
  if (root->kxConfig.MmpTenjin && tenjinManager) _mmps.push_back(tenjinManager);
}

KXDataManager* MmpManager::Data() const {
  KXManager* root = kxManager();
  return root ? root->dataManager() : nullptr;
}

void MmpManager::Init() {
  if (_initialised) return;
  if (!_listBuilt) SceneSearch();
  BuildList();
  _initialised = true;
  const KXDataManager* data = Data();
  // No data manager counts as consent given, the same rule SendEvent follows.
  const bool consent = !data || data->GetGdprAnalytics();
  for (const auto& ref : _mmps) {
    if (MmpBaseManager* mmp = ref.Get()) {
      mmp->gameObject().SetActive(true);
      mmp->Init();
      mmp->SetConsent(consent);
    }
  }
  OnMmpsInit.Raise();
}

void MmpManager::SendEvent(const std::string& eventName) {
  const KXDataManager* data = Data();
  if (data && !data->GetGdprAnalytics()) return;
  for (const auto& ref : _mmps) {
    if (MmpBaseManager* mmp = ref.Get()) mmp->SendEvent(eventName);
  }
}

void MmpManager::SetConsent(bool consent) {
  for (const auto& ref : _mmps) {
    if (MmpBaseManager* mmp = ref.Get()) mmp->SetConsent(consent);
  }
}

}  // namespace Korvath::ServiceKit
