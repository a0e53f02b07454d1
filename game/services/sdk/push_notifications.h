#pragma once
/// Local notifications as the service library sees them: the authorisation status reported
/// to analytics and removal of a planned notification. Nothing is scheduled on the desktop.

#include <string>

namespace Korvath::ServiceKit::sdk {

class SdkJournal;

class PushNotificationSdk {
 public:
  virtual ~PushNotificationSdk() = default;
  /// The platform's notification status text ("" where the platform has none).
  virtual std::string Status() const = 0;
  virtual void DeleteNotification(const std::string& key) = 0;
};

/// Desktop: no notifications; the status is "".
class DesktopPushNotifications final : public PushNotificationSdk {
 public:
  explicit DesktopPushNotifications(SdkJournal* journal) : _journal(journal) {}
  std::string Status() const override { return ""; }
  void DeleteNotification(const std::string& key) override;

 private:
  SdkJournal* _journal;
};

}  // namespace Korvath::ServiceKit::sdk
