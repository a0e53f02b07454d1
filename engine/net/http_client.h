#pragma once
/// Web requests without threads of our own: libcurl's multi interface, driven once per frame
/// from the main thread (the Input phase of World::Frame). A request is a handle the caller
/// polls; it is done once the transfer ended, with the answer or an error.
///
/// Rules every request follows: only http:// and https:// (anything else fails at once, nothing
/// is sent); TLS certificates and host names are verified; a connection must be set up within the
/// connect timeout and the whole request end within the total timeout; a response body larger
/// than the cap is cut off. Timeouts, a cut-off body and every transport failure are connection
/// errors; an HTTP status of 400 or more is a protocol error.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace engine::net {

enum class HttpMethod { Get, Post };

/// "GET" or "POST".
std::string_view HttpMethodName(HttpMethod method);

struct HttpOptions {
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds totalTimeout{15000};
  /// Largest response body kept, bytes (1 MiB).
  std::size_t maxBodyBytes = std::size_t{1} << 20;
};

/// One request. Shared between the client and its caller; read it on the main thread.
class HttpRequest {
 public:
  HttpMethod method() const { return _method; }
  const std::string& url() const { return _url; }
  bool done() const { return _done; }
  /// Ended without an HTTP answer (refused address, connection failure, timeout, body too large).
  bool connectionError() const { return _connectionError; }
  /// Answered with an HTTP status of 400 or more.
  bool protocolError() const { return _protocolError; }
  /// HTTP status (0 without an answer).
  long status() const { return _status; }
  /// The response body (complete only when done without a connection error).
  const std::string& text() const { return _body; }
  /// What went wrong, "" when nothing did.
  const std::string& error() const { return _error; }

 private:
  friend class HttpClient;
  HttpMethod _method = HttpMethod::Get;
  std::string _url;
  std::string _requestBody;
  std::string _body;
  std::string _error;
  long _status = 0;
  bool _done = false;
  bool _connectionError = false;
  bool _protocolError = false;
  bool _bodyTooLarge = false;
  std::size_t _maxBodyBytes = 0;
};

class HttpClient : public System {
 public:
  explicit HttpClient(World& world);
  ~HttpClient() override;

  void SetOptions(const HttpOptions& options) { _options = options; }
  const HttpOptions& options() const { return _options; }

  /// Starts a GET request.
  std::shared_ptr<HttpRequest> Get(std::string url);
  /// Starts a POST request with `body` and the header Content-Type: `contentType`.
  std::shared_ptr<HttpRequest> Post(std::string url, std::string body,
                                    std::string_view contentType = "application/json");
  /// A request that is already done with a connection error `why` (nothing is sent).
  static std::shared_ptr<HttpRequest> Failed(HttpMethod method, std::string url, std::string why);

  /// Moves every transfer forward without waiting and marks the finished ones done.
  void Perform();
  /// Waits (blocking, up to `limit`) until no transfer is left; returns true when none is.
  /// For the end of the application only.
  bool FinishInFlight(std::chrono::milliseconds limit);
  /// Transfers still running.
  std::size_t inFlight() const { return _transfers.size(); }

  void OnPhase(FramePhase phase) override {
    if (phase == FramePhase::Input) Perform();
  }

 private:
  struct Transfer;
  std::shared_ptr<HttpRequest> Start(std::shared_ptr<HttpRequest> request, std::string_view contentType);
  void CollectFinished();
  void Finish(Transfer& transfer, int code);

  HttpOptions _options;
  void* _multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> _transfers;
};

}  // namespace engine::net
