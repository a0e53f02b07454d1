/*
 * Lets each manager look for the service root and the cross-promotion box on creation and share
 * them through the World's slots, so later managers skip the search once both are filled.
 */
#include "game/services/base_manager.h"

#include <vector>

#include "game/services/kx_manager.h"

namespace Korvath::ServiceKit {

// The cast is unchecked and relies on SceneSearch, which puts nothing but a KXManager in this
// slot.
KXManager* BaseManager::kxManager() const { return static_cast<KXManager*>(slots().kxManager.Get()); }

bool BaseManager::IsInit() const {
  const ServiceSlots& s = slots();
  return s.kxManager && s.crossPromo;
}

void BaseManager::Awake() { SceneSearch(); }

void BaseManager::OnApplicationQuit() { isQuitting = true; }

void BaseManager::OnDestroy() {
  if (!isQuitting) OnDestroyNotQuitting();
}

void BaseManager::SceneSearch() {
  if (IsInit()) return;
  ServiceSlots& s = slots();
  if (!s.kxManager) s.kxManager = world().FindObjectOfType<KXManager>(true);
  if (!s.crossPromo) {
    std::vector<BaseManager*> managers;
    world().FindObjectsOfType(managers, true);
    for (BaseManager* manager : managers) {
      if (manager->serviceRole() == ServiceRole::CrossPromo) {
        s.crossPromo = manager;
        break;
      }
    }
  }
}

}  // namespace Korvath::ServiceKit
