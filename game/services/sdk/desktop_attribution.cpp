/*
 * Records attribution calls in the journal and plays out the deferred deep link without a network.
 * A request only stores its callback; a later pump of the service passes through to the instance,
 * which builds the answer and calls back. With a null journal nothing is written, but starts are
 * still counted and requests still answered.
 */
#include "game/services/sdk/desktop_attribution.h"

#include <utility>

#include "game/services/sdk/sdk_journal.h"

namespace Korvath::ServiceKit::sdk {

void DesktopAdjust::Start(const AdjustConfig& config) {
  ++_starts;
  if (_journal)
    _journal->Write("adjust", "start",
                    {{"app_token_set", !config.appToken.empty()},
                     {"environment", config.environment},
                     {"allow_suppress_log_level", config.allowSuppressLogLevel},
                     {"log_level", config.logLevel}});
}

std::shared_ptr<TenjinInstance> DesktopTenjin::GetInstance(const std::string& apiKey) {
  if (_journal) _journal->Write("tenjin", "get_instance", {{"api_key_set", !apiKey.empty()}});
  // The key plays no part in the choice: a later call with a different key gets the same instance.
  if (!_instance) _instance = std::make_shared<DesktopTenjinInstance>(_journal, _firstSession);
  return _instance;
}

void DesktopTenjin::Pump() {
  if (_instance) _instance->Pump();
}

void DesktopTenjinInstance::Connect() {
  if (_journal) _journal->Write("tenjin", "connect");
}

void DesktopTenjinInstance::GetDeeplink(std::function<void(const DeepLinkData&)> callback) {
  if (_journal) _journal->Write("tenjin", "get_deeplink");
  // One request is held at a time, so a second one made before the pump replaces the first.
  _pending = std::move(callback);
}

void DesktopTenjinInstance::Pump() {
  if (!_pending) return;
  const DeepLinkData data{{"clicked_tenjin_link", "false"}, {"is_first_session", _firstSession ? "true" : "false"}};
  if (_journal)
    _journal->Write("tenjin", "deeplink_answer",
                    {{"clicked_tenjin_link", "false"}, {"is_first_session", _firstSession ? "true" : "false"}});
  // The slot is emptied before the call, so a callback that asks again leaves a new request for
  // the next pump.
  std::exchange(_pending, nullptr)(data);
}

void DesktopTenjinInstance::SubscribeAppLovinImpressions() {
  if (_journal) _journal->Write("tenjin", "subscribe_impressions");
}

void DesktopTenjinInstance::SendEvent(const std::string& eventName) {
  if (_journal) _journal->Write("tenjin", "event", {{"name", eventName}});
}

void DesktopTenjinInstance::OptIn() {
  if (_journal) _journal->Write("tenjin", "opt_in");
}

void DesktopTenjinInstance::OptOut() {
  if (_journal) _journal->Write("tenjin", "opt_out");
}

}  // namespace Korvath::ServiceKit::sdk
