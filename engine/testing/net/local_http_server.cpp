/*
 * Runs loopback servers for HTTP client tests. LocalHttpServer serves on its own thread, where
 * each request is stored under a mutex before the handler's reply is sent. SilentTcpServer only
 * holds a listening socket, and ClosedLoopbackPort gives up its socket to leave a port that
 * refuses connections.
 */
#include "engine/testing/net/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <stdexcept>
#include <thread>

namespace engine::testing {
namespace {

int BoundPort(int socket) {
  sockaddr_in address{};
  socklen_t length = sizeof(address);
  getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

int LoopbackSocket() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) throw std::runtime_error("cannot create a socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which BoundPort reads back afterwards.
  address.sin_port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(s);
    throw std::runtime_error("cannot bind a loopback socket");
  }
  return s;
}

}  // namespace

struct LocalHttpServer::Impl {
  httplib::Server server;
  std::thread thread;
  mutable std::mutex mutex;
  std::vector<HttpExchange> received;
  Handler handler;
};

LocalHttpServer::LocalHttpServer(Handler handler, bool keepAlive) : _impl(std::make_unique<Impl>()) {
  _impl->handler = std::move(handler);
  _impl->server.set_tcp_nodelay(true);
  if (!keepAlive) _impl->server.set_keep_alive_max_count(1);
  // The raw pointer stays valid while requests run, because the destructor joins the serving
  // thread before _impl is released.
  auto serve = [impl = _impl.get()](const httplib::Request& request, httplib::Response& response) {
    HttpExchange exchange;
    exchange.method = request.method;
    exchange.path = request.path;
    const auto q = request.target.find('?');
    exchange.query = q == std::string::npos ? std::string() : request.target.substr(q + 1);
    // For "/a%20b?x=1" this gives "/a%20b" and the query "x=1". Without a '?', q is npos and
    // substr keeps the whole target.
    exchange.rawPath = request.target.substr(0, q);
    exchange.body = request.body;
    exchange.contentType = request.get_header_value("Content-Type");
    {
      // The lock ends before the handler runs, so a slow handler or a reply delay does not block
      // received(), and the handler may call it.
      std::lock_guard lock(impl->mutex);
      impl->received.push_back(exchange);
    }
    const HttpReply reply = impl->handler ? impl->handler(exchange) : HttpReply{};
    if (reply.delay.count() > 0) std::this_thread::sleep_for(reply.delay);
    response.status = reply.status;
    response.set_content(reply.body, reply.contentType);
  };
  _impl->server.Get(".*", serve);
  _impl->server.Post(".*", serve);
  // Binding happens before the thread starts, so the port is known and a failure can be thrown to
  // the caller.
  _port = _impl->server.bind_to_any_port("127.0.0.1");
  if (_port <= 0) throw std::runtime_error("cannot bind the test HTTP server");
  _impl->thread = std::thread([impl = _impl.get()] { impl->server.listen_after_bind(); });
  // stop() before the accept loop runs would be lost and the thread would never end.
  while (!_impl->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
  _impl->server.stop();
  if (_impl->thread.joinable()) _impl->thread.join();
}

std::string LocalHttpServer::origin() const { return "http://127.0.0.1:" + std::to_string(_port); }

std::vector<HttpExchange> LocalHttpServer::received() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->received;
}

SilentTcpServer::SilentTcpServer() : _socket(LoopbackSocket()) {
  // The kernel completes connections into the backlog without accept(), so clients connect and
  // then wait for an answer.
  if (listen(_socket, 64) != 0) {
    ::close(_socket);
    throw std::runtime_error("cannot listen on a loopback socket");
  }
  _port = BoundPort(_socket);
}

SilentTcpServer::~SilentTcpServer() { ::close(_socket); }

std::string SilentTcpServer::origin() const { return "http://127.0.0.1:" + std::to_string(_port); }

int ClosedLoopbackPort() {
  const int s = LoopbackSocket();
  const int port = BoundPort(s);
  ::close(s);
  return port;
}

}  // namespace engine::testing
