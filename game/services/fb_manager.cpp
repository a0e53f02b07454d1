/*
 * Starts the social SDK when the service root supplies an application id, then reports the
 * activation. The callbacks given to Init lead back to OnInitialized and OnGameShown, and the
 * latter turns the SDK hiding the game into a pause hold. OnDestroy takes that same hold away.
 */
#include "game/services/fb_manager.h"

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "game/services/kx_manager.h"
#include "game/services/sdk/service_sdks.h"

namespace Korvath::ServiceKit {
namespace {

sdk::SocialSdk* Social(engine::World& world) { return world.Get<sdk::ServiceSdks>().social.get(); }

}  // namespace

void FBManager::Awake() {
  BaseManager::Awake();
  const KXManager* root = kxManager();
  const std::string appId = root ? root->kxConfig.FbAppId : std::string();
  if (appId.empty()) {
    KXConfig::LogWarning(world().log(), "[FB] not init: no FbAppId, the social SDK is not started");
    return;
  }
  _isEnable = true;
  sdk::SocialSdk* social = Social(world());
  if (!social) return;
  if (social->IsInitialized()) {
    social->ActivateApp();
    return;
  }
  // The SDK answers on a later frame, when this manager may be gone: hold a handle.
  engine::Ref<FBManager> self(this);
  social->Init(
      appId,
      [self] {
        if (FBManager* manager = self.Get()) manager->OnInitialized();
      },
      [self](bool shown) {
        if (FBManager* manager = self.Get()) manager->OnGameShown(shown);
      });
}

void FBManager::OnDestroy() {
  // Without this, a manager destroyed while the SDK hides the game would leave its hold behind and
  // the game paused.
  world().time().RemovePauseHold(this);
  BaseManager::OnDestroy();
}

void FBManager::OnInitialized() {
  sdk::SocialSdk* social = Social(world());
  // The callback carries no result, so the SDK is asked whether it really started.
  if (social && social->IsInitialized()) {
    social->ActivateApp();
  } else {
    world().log().Warn("[FB] Failed to Initialize the Facebook SDK");
  }
}

void FBManager::OnGameShown(bool shown) {
  if (shown) {
    world().time().RemovePauseHold(this);
  } else {
    world().time().AddPauseHold(this);
  }
}

}  // namespace Korvath::ServiceKit
