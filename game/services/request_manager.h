#pragma once
/// `RequestManager`: the service library's only client of the game service. It builds
/// addresses with the common query parameters (every name and value percent-encoded), sends
/// GET and POST requests without blocking, and hands each answer to its action on a later
/// frame: at most one completion per frame, the first finished request in the order they were
/// entered. A failed request hands the action an empty optional (distinct from an empty text).
/// With no game-service address configured the library is offline: requests fail at once
/// (one warning says so). It also asks the platform for the advertising id at its first frame.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/http_client.h"
#include "game/services/base_manager.h"

namespace Korvath::ServiceKit {

class RequestManager : public BaseManager {
 public:
  /// Version of the game service's interface, put after the base address.
  static constexpr int VERSION = 6;

  /// Receives the response text, or nullopt when the request failed.
  using Action = std::function<void(const std::optional<std::string>&)>;
  /// Further query parameters (name, value), appended in order after the common ones.
  using QueryParams = std::vector<std::pair<std::string, std::string>>;

  ServiceRole serviceRole() const override { return ServiceRole::Request; }

  /// base + VERSION + "/" + path; the base is the development address when the settings ask
  /// for it (devMode) and `prod` is false, else the production address.
  std::string GetUrlEmptyStatic(std::string_view path, bool prod) const;
  std::string GetUrlEmpty(std::string_view path) const { return GetUrlEmptyStatic(path, false); }
  /// GetUrlEmpty(path) + "?" + "&game_key=" ... "&device_advertising_id=" + each of `gets`.
  std::string GetUrl(std::string_view path, const QueryParams& gets = {}) const;

  void SendGet(const std::string& uri, Action action);
  /// POST with `data` as a JSON body.
  void SendPost(const std::string& uri, const std::string& data, Action action);

  std::string GetGameKey() const;
  std::string GetGameVersion() const;
  std::string GetGameAbTesting() const;
  int GetDevicePlatform() const { return 2; }
  int GetPlatform() const { return 2; }
  std::string GetDeviceKey() const;
  std::string GetDeviceAdvertisingId() const;
  std::string GetAdvertisingId() const { return GetDeviceAdvertisingId(); }

  /// True when no game-service address is configured: every request fails unsent.
  bool offline() const;

  /// Requests entered and not yet handed to their action.
  std::size_t pendingCount() const { return _requests.size(); }

  /// For the end of the application: waits up to the settings' quit grace for requests in
  /// flight, then hands every finished one to its action (in entry order). Requests still
  /// running are abandoned with a warning.
  void FinishOnQuit();

 protected:
  void Awake() override;
  /// First frame: asks the platform for the advertising id.
  void Start() override;
  /// Completion of at most one request.
  void Update() override;

 private:
  struct Entry {
    std::shared_ptr<engine::net::HttpRequest> request;
    Action action;
  };
  std::shared_ptr<engine::net::HttpRequest> Begin(engine::net::HttpMethod method, const std::string& uri,
                                                  const std::string* body);
  void Complete(Entry entry);

  std::vector<Entry> _requests;
  bool _offlineLogged = false;
};

}  // namespace Korvath::ServiceKit
