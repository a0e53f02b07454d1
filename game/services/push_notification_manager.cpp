/*
 * Forwards status and deletion calls to the notification package in ServiceSdks, looked up anew on
 * each call; without a package the status is empty and deletion does nothing.
 */
#include "game/services/push_notification_manager.h"

#include "engine/core/world.h"
#include "game/services/sdk/service_sdks.h"

namespace Korvath::ServiceKit {

std::string PushNotificationManager::GetStatus() const {
  const sdk::PushNotificationSdk* push = world().Get<sdk::ServiceSdks>().push.get();
  return push ? push->Status() : std::string();
}

void PushNotificationManager::DeleteNotification(const std::string& key) {
  if (sdk::PushNotificationSdk* push = world().Get<sdk::ServiceSdks>().push.get()) push->DeleteNotification(key);
}

}  // namespace Korvath::ServiceKit
