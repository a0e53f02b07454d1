#pragma once
/// The two mobile attribution services as the service library sees them. Phone builds wrap
/// the vendors' SDKs; the desktop stand-ins write what they receive to `events.jsonl` in the
/// save directory; tests install recorders. Everything is called on the main thread, and a
/// service answers (the deferred deep link) on the main thread too, during a later frame.
///
/// Install implementations in the World's `AttributionSdks` before the service root is built;
/// a service left empty is treated as absent on this platform (nothing is started or sent).

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/world.h"

namespace Korvath::ServiceKit::sdk {

/// Start-up settings of the first service.
struct AdjustConfig {
  std::string appToken;
  /// "production" or "sandbox".
  std::string environment = "production";
  /// The service may silence its own log output.
  bool allowSuppressLogLevel = true;
  /// "suppress": no log output of the service itself.
  std::string logLevel = "suppress";
};

/// First service: started once with an application token; takes no named events.
class AdjustSdk {
 public:
  virtual ~AdjustSdk() = default;
  virtual void Start(const AdjustConfig& config) = 0;
};

/// Attribution data of a deferred deep link, text to text ("campaign_id", "clicked_tenjin_link"...).
using DeepLinkData = std::map<std::string, std::string>;

/// One connected instance of the second service.
class TenjinInstance {
 public:
  virtual ~TenjinInstance() = default;
  virtual void Connect() = 0;
  /// Asks for the deferred deep link; `callback` receives the data later (once).
  virtual void GetDeeplink(std::function<void(const DeepLinkData&)> callback) = 0;
  /// Subscribes to the ad-mediation SDK's impression data.
  virtual void SubscribeAppLovinImpressions() = 0;
  virtual void SendEvent(const std::string& eventName) = 0;
  virtual void OptIn() = 0;
  virtual void OptOut() = 0;
};

/// Second service: hands out the instance for an API key.
class TenjinSdk {
 public:
  virtual ~TenjinSdk() = default;
  virtual std::shared_ptr<TenjinInstance> GetInstance(const std::string& apiKey) = 0;
};

/// The attribution services of one World.
class AttributionSdks : public engine::System {
 public:
  explicit AttributionSdks(engine::World& /*world*/) {}
  std::unique_ptr<AdjustSdk> adjust;
  std::unique_ptr<TenjinSdk> tenjin;
};

}  // namespace Korvath::ServiceKit::sdk
