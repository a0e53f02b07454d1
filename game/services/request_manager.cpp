/*
 * Builds the game-service URLs and carries GET and POST requests through to their callbacks.
 * SendGet and SendPost queue a request with its action in _requests; Update takes out at most one
 * finished entry per call, and Complete hands its action the text, or nullopt on failure. At quit,
 * FinishOnQuit grants a grace time and then empties the queue. Start separately fetches the
 * advertising id into the data manager, from where GetUrl reads it.
 */
#include "game/services/request_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/net/percent_encoding.h"
#include "engine/platform/advertising_id.h"
#include "engine/platform/app_info.h"
#include "engine/platform/device.h"
#include "game/services/ab_testing_manager.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/service_log.h"
#include "game/services/service_settings.h"

namespace Korvath::ServiceKit {
namespace {

using engine::net::PercentEncode;

// Name and value are both encoded, so an '&' or '=' inside a value cannot split the query.
void AppendParam(std::string& url, std::string_view name, std::string_view value) {
  url += '&';
  url += PercentEncode(name);
  url += '=';
  url += PercentEncode(value);
}

}  // namespace

void RequestManager::Awake() {
  BaseManager::Awake();
  const ServiceSettings& settings = world().Get<ServiceSettings>();
  engine::net::HttpOptions options;
  options.connectTimeout = std::chrono::milliseconds(static_cast<long long>(settings.connectTimeoutSeconds * 1000));
  options.totalTimeout = std::chrono::milliseconds(static_cast<long long>(settings.requestTimeoutSeconds * 1000));
  world().Get<engine::net::HttpClient>().SetOptions(options);
}

std::string RequestManager::GetUrlEmptyStatic(std::string_view path, bool prod) const {
  const ServiceSettings& settings = world().Get<ServiceSettings>();
  // The development address needs devMode on and prod false; a caller passing prod gets urlProd in
  // either mode. Nothing is inserted between the base and VERSION, so the setting must end with
  // its own separator.
  const std::string& base = settings.devMode && !prod ? settings.urlDev : settings.urlProd;
  return fmt::format("{}{}/{}", base, VERSION, path);
}

std::string RequestManager::GetUrl(std::string_view path, const QueryParams& gets) const {
  std::string url = GetUrlEmpty(path);
  url += '?';
  AppendParam(url, "game_key", GetGameKey());
  AppendParam(url, "game_version", GetGameVersion());
  AppendParam(url, "game_ab_testing", GetGameAbTesting());
  AppendParam(url, "device_platform", std::to_string(GetDevicePlatform()));
  AppendParam(url, "device_key", GetDeviceKey());
  AppendParam(url, "device_advertising_id", GetDeviceAdvertisingId());
  // The extra parameters follow the fixed ones without a check for equal names, so a repeated name
  // appears twice in the URL.
  for (const auto& [name, value] : gets) AppendParam(url, name, value);
  return url;
}

// Without a root this is empty text, and GetUrl still writes the parameter, with an empty value.
// The test sample and the advertising id fall back the same way.
std::string RequestManager::GetGameKey() const {
  const KXManager* root = kxManager();
  return root ? root->kxConfig.gameKxId : std::string();
}

std::string RequestManager::GetGameVersion() const { return world().Get<engine::platform::AppInfo>().facts().version; }

std::string RequestManager::GetGameAbTesting() const {
  const KXManager* root = kxManager();
  ABTestingManager* ab = root ? root->abTestingManager() : nullptr;
  return ab ? ab->GetPlayerSample() : std::string();
}

std::string RequestManager::GetDeviceKey() const { return world().Get<engine::platform::Device>().deviceKey(); }

std::string RequestManager::GetDeviceAdvertisingId() const {
  const KXManager* root = kxManager();
  const KXDataManager* data = root ? root->dataManager() : nullptr;
  return data ? data->GetAdvertisingId() : std::string();
}

// Only urlProd is looked at, even when devMode selects the other address.
bool RequestManager::offline() const { return world().Get<ServiceSettings>().urlProd.empty(); }

std::shared_ptr<engine::net::HttpRequest> RequestManager::Begin(engine::net::HttpMethod method, const std::string& uri,
                                                                const std::string* body) {
  if (offline()) {
    if (!_offlineLogged) {
      _offlineLogged = true;
      world().log().Warn("[ServiceKit - Request] offline: no game-service address is set, requests fail unsent");
    }
    // The failed request goes into the queue like a sent one, so its action is not run from inside
    // SendGet or SendPost.
    return engine::net::HttpClient::Failed(method, uri, "offline");
  }
  auto& http = world().Get<engine::net::HttpClient>();
  auto request = body ? http.Post(uri, *body) : http.Get(uri);
  if (request->done() && request->connectionError())
    world().log().Warn(fmt::format("[ServiceKit - Request] refused {}: {}", uri, request->error()));
  return request;
}

void RequestManager::SendGet(const std::string& uri, Action action) {
  _requests.push_back({Begin(engine::net::HttpMethod::Get, uri, nullptr), std::move(action)});
  LogRequest(world(), fmt::format("[GET] {}", uri));
}

void RequestManager::SendPost(const std::string& uri, const std::string& data, Action action) {
  _requests.push_back({Begin(engine::net::HttpMethod::Post, uri, &data), std::move(action)});
  LogRequest(world(), fmt::format("[POST] {} = {}", uri, data));
}

void RequestManager::Start() {
  // The answer may come after this manager is gone, so the callback holds a Ref and stops when it
  // yields null, instead of capturing this.
  engine::Ref<RequestManager> self(this);
  world().Get<engine::platform::AdvertisingId>().Request([self](const engine::platform::AdvertisingIdAnswer& answer) {
    RequestManager* manager = self.Get();
    if (!manager) return;
    const KXManager* root = manager->kxManager();
    KXDataManager* data = root ? root->dataManager() : nullptr;
    if (!data) return;
    // With ad tracking off no identifier may leave the device, not even one stored earlier.
    if (!answer.trackingEnabled) {
      data->SetAdvertisingId("");
    } else if (!answer.id.empty()) {
      // Reached only with a non-empty id; an empty answer with tracking on leaves the stored id
      // unchanged.
      data->SetAdvertisingId(answer.id);
    }
  });
}

void RequestManager::Update() {
  // Takes the first finished entry in sending order, so a slow request does not hold up later
  // ones: with A pending and B and C done, this call completes B and the next can complete C.
  const auto done = std::find_if(_requests.begin(), _requests.end(), [](const Entry& e) { return e.request->done(); });
  if (done == _requests.end()) return;
  // The entry leaves the queue before its action runs, because an action may send a new request,
  // and that push_back could invalidate the iterator.
  Entry entry = std::move(*done);
  _requests.erase(done);
  Complete(std::move(entry));
}

void RequestManager::Complete(Entry entry) {
  const engine::net::HttpRequest& request = *entry.request;
  if (request.connectionError() || request.protocolError()) {
    if (entry.action) entry.action(std::nullopt);
    LogRequest(world(), fmt::format("[{}][ERROR] {} {}", engine::net::HttpMethodName(request.method()), request.url(),
                                    request.error()));
  } else if (entry.action) {
    entry.action(request.text());
  }
}

void RequestManager::FinishOnQuit() {
  const float grace = world().Get<ServiceSettings>().quitGraceSeconds;
  // A negative grace counts as zero, and scaling before the cast keeps fractions: 1.5 s becomes
  // 1500 ms.
  world().Get<engine::net::HttpClient>().FinishInFlight(
      std::chrono::milliseconds(static_cast<long long>(std::max(0.0f, grace) * 1000)));
  std::vector<Entry> entries;
  // Looping over a swapped-out list keeps the iteration valid when an action sends a new request,
  // which then lands in the emptied _requests and is not handled by this loop.
  entries.swap(_requests);
  for (Entry& entry : entries) {
    if (entry.request->done()) {
      Complete(std::move(entry));
    } else {
      // An unfinished request is only logged; its action is not called, not even with nullopt.
      world().log().Warn(fmt::format("[ServiceKit - Request] abandoned at quit after {} s: {} {}", grace,
                                     engine::net::HttpMethodName(entry.request->method()), entry.request->url()));
    }
  }
}

}  // namespace Korvath::ServiceKit
