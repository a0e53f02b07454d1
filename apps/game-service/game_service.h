#pragma once
// The game service for local development: the endpoints the game calls, on 127.0.0.1.
//   POST /v6/analytics/session   an application record with its session inside; each accepted
//                                post is stored as DIR/sessions/session-NNNNNN.json (bytes as sent)
//   GET  /v6/ads/request         the cross-promotion advert: DIR/ads/request.json when present
//                                ({"data": {...}}), else {"data": null} ("no advert")
//   GET  /v6/ads/display|click   acknowledged with {"status": "ok"}
//   GET  /v6/games/setting/ID    the settings document DIR/settings/ID.json
// The ads requests need the common game_key parameter. Bad requests get 400 with
// {"error": "..."}; unknown paths and missing documents get 404 with the same shape.

#include <filesystem>
#include <memory>
#include <string>

namespace game_service {

class Server {
 public:
  /// Serves files from and stores posts into `dataDir` (created when missing).
  explicit Server(std::filesystem::path dataDir);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  /// Binds 127.0.0.1:`port` (0: the system picks one); returns the bound port, or -1.
  int Bind(int port);
  /// Serves until Stop (blocking).
  bool Listen();
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

/// The problem with a posted session document, or "" when it is an application record with
/// its session inside.
std::string CheckSessionPost(const std::string& body);

}  // namespace game_service
