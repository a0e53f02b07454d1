#pragma once
/// What the analytics manager reads from managers of other kinds, as small interfaces, so that
/// it depends on no more than these: the ads manager says whether a full-screen advert is on
/// screen, the notification manager gives its status.

#include <string>

namespace Korvath::ServiceKit {

/// Implemented by the ads manager (`AdsManager`).
class FullScreenAdvertState {
 public:
  /// A rewarded advert or an interstitial is on screen.
  virtual bool IsInterstitialOrRewardedVisible() const = 0;

 protected:
  ~FullScreenAdvertState() = default;
};

/// Implemented by the notification manager (`PushNotificationManager`).
class NotificationStatusSource {
 public:
  virtual std::string GetStatus() const = 0;

 protected:
  ~NotificationStatusSource() = default;
};

}  // namespace Korvath::ServiceKit
