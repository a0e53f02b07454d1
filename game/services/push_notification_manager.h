#pragma once
/// `PushNotificationManager`: the notification status for the analytics session; nothing is
/// scheduled on this platform.

#include <string>

#include "game/services/base_manager.h"
#include "game/services/service_interfaces.h"

namespace Korvath::ServiceKit {

class PushNotificationManager : public BaseManager, public NotificationStatusSource {
 public:
  ServiceRole serviceRole() const override { return ServiceRole::PushNotification; }

  /// The platform's status text; "" without a notification package (and on the desktop).
  std::string GetStatus() const override;
  void DeleteNotification(const std::string& key);
};

}  // namespace Korvath::ServiceKit
