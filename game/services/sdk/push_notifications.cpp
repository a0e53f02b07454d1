/*
 * Journals a request to delete a notification, if there is a journal, and does nothing else.
 */
#include "game/services/sdk/push_notifications.h"

#include "game/services/sdk/sdk_journal.h"

namespace Korvath::ServiceKit::sdk {

void DesktopPushNotifications::DeleteNotification(const std::string& key) {
  if (_journal) _journal->Write("push", "delete_notification", {{"key", key}});
}

}  // namespace Korvath::ServiceKit::sdk
