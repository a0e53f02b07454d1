/*
 * Runs HTTP requests on one libcurl multi handle that moves only when Perform or FinishInFlight is
 * called. Get and Post fill a request and pass it to Start, which gives it an easy handle and
 * queues a Transfer. Perform then lets libcurl push body bytes through Write, and CollectFinished
 * passes each ended transfer to Finish before dropping it. Callers learn the outcome by polling
 * the shared request, which may outlive the client.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>

#include "engine/core/error.h"

namespace engine::net {
namespace {

// The result is kept, so after a failed set-up every later client throws too.
void GlobalInitOnce() {
  // libcurl's process-wide set-up, done once before the first handle (thread-safe static).
  static const CURLcode kInit = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (kInit != CURLE_OK) throw GameError(fmt::format("libcurl set-up failed: {}", curl_easy_strerror(kInit)));
}

bool IsHttpAddress(std::string_view url) {
  const auto lower = [](std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      const char c = s[i] >= 'A' && s[i] <= 'Z' ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
      if (c != prefix[i]) return false;
    }
    return true;
  };
  return lower(url, "http://") || lower(url, "https://");
}

}  // namespace

std::string_view HttpMethodName(HttpMethod method) { return method == HttpMethod::Get ? "GET" : "POST"; }

// Lives on the heap because libcurl holds raw pointers to it and its error buffer; growing
// _transfers moves only the owning pointers. Its share of the request keeps the body buffers alive
// if the caller drops the handle.
struct HttpClient::Transfer {
  std::shared_ptr<HttpRequest> request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // The easy handle goes first, since it still refers to the header list.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }

  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<HttpRequest*>(user);
    const size_t bytes = size * count;
    // A body of exactly the cap passes. With a cap of 1048576 and 1048000 bytes held, a chunk of
    // 1000 would make 1049000, so none of it is stored.
    if (request->_body.size() + bytes > request->_maxBodyBytes) {
      request->_bodyTooLarge = true;
      return 0;  // aborts the transfer (CURLE_WRITE_ERROR)
    }
    request->_body.append(data, bytes);
    return bytes;
  }
};

HttpClient::HttpClient(World& /*world*/) {
  GlobalInitOnce();
  _multi = curl_multi_init();
  if (!_multi) throw GameError("libcurl: cannot create a multi handle");
}

HttpClient::~HttpClient() {
  // Callers may still hold these requests, so they are marked done to end their polling. Easy
  // handles must leave the multi handle before they are cleaned up, and the multi handle goes
  // last.
  for (auto& transfer : _transfers) {
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), transfer->easy);
    HttpRequest& r = *transfer->request;
    r._done = true;
    r._connectionError = true;
    r._error = "cancelled: the client closed";
  }
  _transfers.clear();
  curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

std::shared_ptr<HttpRequest> HttpClient::Failed(HttpMethod method, std::string url, std::string why) {
  auto request = std::make_shared<HttpRequest>();
  request->_method = method;
  request->_url = std::move(url);
  request->_done = true;
  request->_connectionError = true;
  request->_error = std::move(why);
  return request;
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url) {
  auto request = std::make_shared<HttpRequest>();
  request->_method = HttpMethod::Get;
  request->_url = std::move(url);
  return Start(std::move(request), {});
}

std::shared_ptr<HttpRequest> HttpClient::Post(std::string url, std::string body, std::string_view contentType) {
  auto request = std::make_shared<HttpRequest>();
  request->_method = HttpMethod::Post;
  request->_url = std::move(url);
  request->_requestBody = std::move(body);
  return Start(std::move(request), contentType);
}

// Only queues the transfer; data moves from the next Perform on. On failure the caller gets a
// fresh request from Failed, and the local Transfer frees whatever was already created.
std::shared_ptr<HttpRequest> HttpClient::Start(std::shared_ptr<HttpRequest> request, std::string_view contentType) {
  if (!IsHttpAddress(request->_url))
    return Failed(request->_method, request->_url, "refused: only http:// and https:// addresses are requested");
  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  // Copied per request, so a later SetOptions does not affect transfers already started.
  request->_maxBodyBytes = _options.maxBodyBytes;
  CURL* easy = curl_easy_init();
  if (!easy) return Failed(request->_method, request->_url, "libcurl: cannot create a request");
  transfer->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, request->_url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(_options.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(_options.totalTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  if (request->_method == HttpMethod::Post) {
    const std::string header = fmt::format("Content-Type: {}", contentType);
    transfer->headers = curl_slist_append(transfer->headers, header.c_str());
    // No "Expect: 100-continue" round trip before larger bodies.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // libcurl does not copy this buffer, so _requestBody must stay unchanged until the transfer
    // ends. The explicit size lets a body contain zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->_requestBody.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->_requestBody.size()));
  }
  const CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(_multi), easy);
  if (added != CURLM_OK)
    return Failed(request->_method, request->_url, fmt::format("libcurl: {}", curl_multi_strerror(added)));
  _transfers.push_back(std::move(transfer));
  return request;
}

void HttpClient::Perform() {
  if (_transfers.empty()) return;
  int running = 0;
  curl_multi_perform(static_cast<CURLM*>(_multi), &running);
  CollectFinished();
}

void HttpClient::CollectFinished() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(_multi), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    // Read before the handle is removed, because removal invalidates the message.
    const int code = message->data.result;
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), message->easy_handle);
    Finish(*transfer, code);
    // Destroys the Transfer, so it must follow Finish, which still reads the easy handle and error
    // buffer.
    std::erase_if(_transfers, [transfer](const auto& t) { return t.get() == transfer; });
  }
}

void HttpClient::Finish(Transfer& transfer, int code) {
  HttpRequest& r = *transfer.request;
  r._done = true;
  if (code != CURLE_OK) {
    r._connectionError = true;
    if (r._bodyTooLarge) {
      r._error = fmt::format("response body larger than {} bytes", r._maxBodyBytes);
    } else {
      r._error = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(static_cast<CURLcode>(code));
    }
    r._body.clear();
    return;
  }
  // Redirects are not followed, as libcurl's default is kept: a 302 ends with status 302 and no
  // error flag. A 404 sets the protocol error but keeps its body.
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &r._status);
  if (r._status >= 400) {
    r._protocolError = true;
    r._error = fmt::format("HTTP {}", r._status);
  }
}

bool HttpClient::FinishInFlight(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!_transfers.empty()) {
    Perform();
    if (_transfers.empty()) break;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) break;
    // Waits at most 50 ms at a time: with 120 ms left it polls for 50. Under 1 ms left truncates
    // to 0 and is raised to 1, so the loop does not spin. A zero limit still gets one Perform.
    const auto wait =
        std::min(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now), std::chrono::milliseconds(50));
    curl_multi_poll(static_cast<CURLM*>(_multi), nullptr, 0, static_cast<int>(std::max<long long>(wait.count(), 1)),
                    nullptr);
  }
  return _transfers.empty();
}

}  // namespace engine::net
