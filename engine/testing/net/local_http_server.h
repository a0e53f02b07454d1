#pragma once
/// Loopback HTTP servers for tests and benchmarks: one that answers with a handler the test
/// chooses (on a thread of its own, 127.0.0.1, port picked by the system), and one that accepts
/// connections and never answers. cpp-httplib stays behind this header.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine::testing {

struct HttpExchange {
  std::string method;
  /// Path without the query, percent-decoded ("/v6/analytics/session").
  std::string path;
  /// The same path as sent on the wire (still percent-encoded).
  std::string rawPath;
  /// The raw query text after '?' (percent-encoded as sent).
  std::string query;
  std::string body;
  std::string contentType;
};

struct HttpReply {
  int status = 200;
  std::string body = "{}";
  std::string contentType = "application/json";
  /// Waits this long before answering.
  std::chrono::milliseconds delay{0};
};

class LocalHttpServer {
 public:
  using Handler = std::function<HttpReply(const HttpExchange&)>;

  /// Starts serving at once; every request gets `handler`'s reply (default: 200 "{}").
  /// Without `keepAlive` each connection closes after one answer, so the server stops at once;
  /// with it, stopping waits for idle connections to time out (up to 5 s).
  explicit LocalHttpServer(Handler handler = {}, bool keepAlive = false);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int port() const { return _port; }
  /// "http://127.0.0.1:<port>".
  std::string origin() const;
  /// The requests received so far, in arrival order.
  std::vector<HttpExchange> received() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
  int _port = 0;
};

/// Listens on 127.0.0.1 and never accepts nor answers: connections open, requests hang.
class SilentTcpServer {
 public:
  SilentTcpServer();
  ~SilentTcpServer();
  SilentTcpServer(const SilentTcpServer&) = delete;
  SilentTcpServer& operator=(const SilentTcpServer&) = delete;
  int port() const { return _port; }
  std::string origin() const;

 private:
  int _socket = -1;
  int _port = 0;
};

/// A port on 127.0.0.1 where nothing listens (bound, then closed).
int ClosedLoopbackPort();

}  // namespace engine::testing
