/*
 * Answers a game's HTTP calls from a data folder: posted sessions are checked and kept as new
 * files, while adverts and settings are read from disk again on each request. The constructor
 * registers the routes, whose handlers reach the folder and the session counter through a pointer
 * to Impl. Bind has to succeed before Listen, which then blocks until Stop is called. Requests can
 * run on several threads at once, so the session counter is used under a mutex.
 */
#include "game_service.h"

#include <fcntl.h>
#include <unistd.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <mutex>
#include <sstream>

#include "game/services/analytics_keys.h"

namespace game_service {
namespace {

using Json = nlohmann::ordered_json;

// 1 MiB (1,048,576 bytes); a longer request body is answered with 413, which the error handler at
// the end of the constructor words as JSON.
constexpr std::size_t kMaxBody = std::size_t{1} << 20;

void Answer(httplib::Response& response, int status, const Json& body) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

void Error(httplib::Response& response, int status, const std::string& what) {
  Answer(response, status, Json{{"error", what}});
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// A settings id that is safe as one file name.
bool IsPlainId(const std::string& id) {
  // The settings route's pattern also matches an empty id, which stops here. Dots and slashes fail
  // the test below, so an id such as ".." cannot lead the file path out of the settings folder.
  if (id.empty() || id.size() > 128) return false;
  for (char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string CheckSessionPost(const std::string& body) {
  // With exceptions switched off, malformed text gives a discarded value instead of a throw.
  const Json doc = Json::parse(body, nullptr, false);
  if (doc.is_discarded()) return "the body is not JSON";
  if (!doc.is_object()) return "expected an application record (a JSON object)";
  // Presence is tested before any lookup, because operator[] on a const Json must not be given a
  // missing key. The lookup of "session" below relies on this list naming it.
  for (std::string_view key : Korvath::ServiceKit::kAppDataKeys) {
    if (!doc.contains(key)) return "the application record has no '" + std::string(key) + "'";
  }
  const Json& session = doc["session"];
  if (!session.is_object()) return "'session' must be an object";
  for (std::string_view key : Korvath::ServiceKit::kSessionDataKeys) {
    if (!session.contains(key)) return "the session has no '" + std::string(key) + "'";
  }
  // The type test comes first: get<std::string>() throws on any other type.
  if (!session["key"].is_string() || session["key"].get<std::string>().empty()) return "'session.key' must be a text";
  if (!session["games"].is_array()) return "'session.games' must be an array";
  if (!session["events"].is_object()) return "'session.events' must be an object";
  return {};
}

struct Server::Impl {
  std::filesystem::path dataDir;
  httplib::Server http;
  std::mutex storeMutex;
  int nextSession = 1;

  /// Writes `body` to a new file sessions/session-NNNNNN.json (never over an existing one).
  bool StoreSession(const std::string& body, std::string& name) {
    // Held from choosing the number to the end of the write, so two posts never work on the same
    // nextSession.
    std::lock_guard lock(storeMutex);
    const std::filesystem::path folder = dataDir / "sessions";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The counter starts at 1 in each process and steps over files left by earlier runs: with
    // 000001 and 000002 on disk, the first post tries 1 and 2, then creates session-000003.json.
    for (int attempt = 0; attempt < 1'000'000; ++attempt, ++nextSession) {
      char file[32];
      std::snprintf(file, sizeof(file), "session-%06d.json", nextSession);
      const std::filesystem::path path = folder / file;
      // O_EXCL makes the existence test and the creation one step, so even another process using
      // the same folder cannot have its file overwritten.
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        return false;
      }
      const bool ok = ::write(fd, body.data(), body.size()) == static_cast<ssize_t>(body.size());
      ::close(fd);
      // The return below skips the loop's own increment, so the number just used is passed here.
      ++nextSession;
      name = file;
      return ok;
    }
    return false;
  }
};

Server::Server(std::filesystem::path dataDir) : _impl(std::make_unique<Impl>()) {
  _impl->dataDir = std::move(dataDir);
  std::error_code ec;
  std::filesystem::create_directories(_impl->dataDir, ec);
  httplib::Server& http = _impl->http;
  http.set_tcp_nodelay(true);
  http.set_payload_max_length(kMaxBody);
  // An idle kept-alive connection is closed after a second, so stopping never waits long.
  http.set_keep_alive_timeout(1);
  // The handlers keep this raw pointer; it stays valid because the server that owns them is itself
  // a member of Impl.
  Impl* impl = _impl.get();

  http.Post("/v6/analytics/session", [impl](const httplib::Request& request, httplib::Response& response) {
    if (const std::string problem = CheckSessionPost(request.body); !problem.empty())
      return Error(response, 400, problem);
    std::string name;
    if (!impl->StoreSession(request.body, name)) return Error(response, 500, "cannot store the session");
    Answer(response, 200, Json{{"status", "ok"}, {"stored", name}});
  });

  http.Get(R"(/v6/ads/(request|display|click))", [impl](const httplib::Request& request, httplib::Response& response) {
    if (!request.has_param("game_key") || request.get_param_value("game_key").empty())
      return Error(response, 400, "missing game_key");
    if (request.matches[1] != "request") return Answer(response, 200, Json{{"status", "ok"}});
    const auto text = ReadFile(impl->dataDir / "ads" / "request.json");
    // A missing advert file is a normal answer ("no advert"), unlike a file that is present but
    // malformed, which gives 500.
    if (!text) return Answer(response, 200, Json{{"data", nullptr}});
    const Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded()) return Error(response, 500, "ads/request.json is not JSON");
    Answer(response, 200, doc);
  });

  http.Get(R"(/v6/games/setting/([^/]*))", [impl](const httplib::Request& request, httplib::Response& response) {
    const std::string id = request.matches[1];
    if (!IsPlainId(id)) return Error(response, 400, "bad game id");
    const auto text = ReadFile(impl->dataDir / "settings" / (id + ".json"));
    if (!text) return Error(response, 404, "no settings for this game");
    response.status = 200;
    response.set_content(*text, "application/json");
  });

  http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    // The settings route sets its own 404 text; the test for an empty body keeps that text from
    // being replaced.
    if (response.status == 404 && response.body.empty()) Error(response, 404, "no such endpoint");
    if (response.status == 413) Error(response, 413, "body too large");
  });
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Server::~Server() { Stop(); }

int Server::Bind(int port) {
  if (port == 0) return _impl->http.bind_to_any_port("127.0.0.1");
  return _impl->http.bind_to_port("127.0.0.1", port) ? port : -1;
}

bool Server::Listen() { return _impl->http.listen_after_bind(); }

void Server::Stop() { _impl->http.stop(); }

}  // namespace game_service
