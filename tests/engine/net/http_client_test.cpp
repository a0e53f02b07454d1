/*
 * Runs an HttpClient from a test World against small servers on the loopback interface. Get and
 * Post hand back a request object at once, and most tests then step frames until done() turns true
 * and read its status, text or error. Failures split in two: a protocol error has a status and a
 * body, a connection error has no usable answer. The last test covers percent encoding and needs
 * no World.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/http_client.h"
#include "engine/net/percent_encoding.h"
#include "engine/testing/harness.h"
#include "engine/testing/net/local_http_server.h"

namespace engine::net {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Net : ::testing::Test {
  // Must stay declared before http, whose initializer takes the client from this harness's World.
  testing::Harness h;
  HttpClient& http = h.world().Get<HttpClient>();

  /// Runs frames (waiting a millisecond of real time between them) until `request` is done.
  bool RunUntilDone(const HttpRequest& request, std::chrono::milliseconds limit = 5000ms) {
    // Counted on a steady clock, so a change of the system time cannot stretch or cut the wait.
    const auto end = Clock::now() + limit;
    while (!request.done() && Clock::now() < end) {
      h.StepFrames(1);
      if (!request.done()) std::this_thread::sleep_for(1ms);
    }
    return request.done();
  }
};

TEST_F(Net, GetAndPostReachTheServerAndBringBackItsAnswer) {
  testing::LocalHttpServer server([](const testing::HttpExchange& e) {
    return testing::HttpReply{200, e.method == "POST" ? "got:" + e.body : "hello"};
  });
  auto get = http.Get(server.origin() + "/v6/ads/request?x=1");
  auto post = http.Post(server.origin() + "/v6/analytics/session", R"({"a":1})");
  EXPECT_FALSE(get->done());  // nothing completes inside the call
  ASSERT_TRUE(RunUntilDone(*get));
  ASSERT_TRUE(RunUntilDone(*post));
  EXPECT_FALSE(get->connectionError());
  EXPECT_FALSE(get->protocolError());
  EXPECT_EQ(get->status(), 200);
  EXPECT_EQ(get->text(), "hello");
  EXPECT_EQ(post->text(), R"(got:{"a":1})");
  const auto received = server.received();
  ASSERT_EQ(received.size(), 2u);
  // Both requests are in flight together, so either may reach the server first.
  const auto& postSeen = received[0].method == "POST" ? received[0] : received[1];
  EXPECT_EQ(postSeen.path, "/v6/analytics/session");
  EXPECT_EQ(postSeen.contentType, "application/json");
  EXPECT_EQ(http.inFlight(), 0u);
}

TEST_F(Net, AnErrorStatusIsAProtocolErrorWithItsBodyKept) {
  testing::LocalHttpServer server([](const testing::HttpExchange&) {
    return testing::HttpReply{400, R"({"error":"bad"})"};
  });
  auto request = http.Get(server.origin() + "/v6/x");
  ASSERT_TRUE(RunUntilDone(*request));
  EXPECT_TRUE(request->protocolError());
  EXPECT_FALSE(request->connectionError());
  EXPECT_EQ(request->status(), 400);
  EXPECT_EQ(request->error(), "HTTP 400");
  EXPECT_EQ(request->text(), R"({"error":"bad"})");
}

TEST_F(Net, OnlyHttpAddressesAreRequestedOthersFailAtOnce) {
  // Two of these have no scheme at all. Each one fails inside Get, so no frame is stepped before
  // the checks.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", "6/analytics/session", "",
                          "dict://127.0.0.1:11211/stat"}) {
    auto request = http.Get(url);
    EXPECT_TRUE(request->done()) << url;
    EXPECT_TRUE(request->connectionError()) << url;
    EXPECT_NE(request->error().find("only http:// and https://"), std::string::npos) << url;
  }
  EXPECT_EQ(http.inFlight(), 0u);
}

TEST_F(Net, ABodyOverTheCapIsCutOffAsAConnectionError) {
  HttpOptions options;
  options.maxBodyBytes = 1000;
  http.SetOptions(options);
  testing::LocalHttpServer server([](const testing::HttpExchange& e) {
    // One body is over the cap and the other exactly at it: 1000 bytes must pass, so the cap is
    // inclusive.
    return testing::HttpReply{200, std::string(e.path == "/big" ? 5000 : 1000, 'x')};
  });
  auto big = http.Get(server.origin() + "/big");
  auto fits = http.Get(server.origin() + "/fits");
  ASSERT_TRUE(RunUntilDone(*big));
  ASSERT_TRUE(RunUntilDone(*fits));
  EXPECT_TRUE(big->connectionError());
  EXPECT_EQ(big->error(), "response body larger than 1000 bytes");
  // The part received before the cut is not handed out.
  EXPECT_EQ(big->text(), "");
  EXPECT_FALSE(fits->connectionError());
  EXPECT_EQ(fits->text().size(), 1000u);
}

TEST_F(Net, TheDefaultCapIsOneMebibyte) {
  EXPECT_EQ(http.options().maxBodyBytes, std::size_t{1} << 20);
  EXPECT_EQ(http.options().connectTimeout, 5000ms);
  EXPECT_EQ(http.options().totalTimeout, 15000ms);
}

TEST_F(Net, NobodyListeningIsAConnectionError) {
  auto request = http.Get("http://127.0.0.1:" + std::to_string(testing::ClosedLoopbackPort()) + "/v6/x");
  ASSERT_TRUE(RunUntilDone(*request));
  EXPECT_TRUE(request->connectionError());
  // Stays 0 because no response ever arrived to supply a status.
  EXPECT_EQ(request->status(), 0);
  EXPECT_FALSE(request->error().empty());
}

TEST_F(Net, AServerThatNeverAnswersNeverHoldsAFrameAndTimesOut) {
  HttpOptions options;
  options.totalTimeout = 400ms;
  http.SetOptions(options);
  testing::SilentTcpServer silent;
  auto request = http.Post(silent.origin() + "/v6/analytics/session", std::string(4000, 'x'));
  const auto start = Clock::now();
  auto longestFrame = Clock::duration::zero();
  int frames = 0;
  while (!request->done() && Clock::now() - start < 5s) {
    const auto before = Clock::now();
    h.StepFrames(1);
    // Timed around StepFrames alone, so the sleep between frames does not count towards the
    // longest frame.
    longestFrame = std::max(longestFrame, Clock::now() - before);
    ++frames;
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(request->done());
  EXPECT_TRUE(request->connectionError());
  EXPECT_GT(frames, 50);  // the World kept running its frames while the server said nothing
  EXPECT_LT(longestFrame, 50ms);
  // A little under the 400 ms timeout to allow for timer rounding, yet enough to show that the
  // request did not fail early.
  EXPECT_GE(Clock::now() - start, 380ms);
}

TEST_F(Net, FinishingAtQuitWaitsForAnswersButNoLongerThanTheLimit) {
  testing::LocalHttpServer slow([](const testing::HttpExchange&) {
    return testing::HttpReply{200, "late", "text/plain", 150ms};
  });
  auto answered = http.Get(slow.origin() + "/slow");
  // No frame is stepped here, so this call itself must carry the request to done. The 150 ms
  // answer falls well inside the 3000 ms limit.
  EXPECT_TRUE(http.FinishInFlight(3000ms));
  EXPECT_TRUE(answered->done());
  EXPECT_EQ(answered->text(), "late");

  testing::SilentTcpServer silent;
  auto hanging = http.Get(silent.origin() + "/never");
  const auto start = Clock::now();
  // Running out of time returns false and leaves the request pending: it is not marked done or
  // failed.
  EXPECT_FALSE(http.FinishInFlight(200ms));
  const auto waited = Clock::now() - start;
  EXPECT_GE(waited, 190ms);
  // Far above the 200 ms limit to tolerate a busy machine, but below the client's default
  // timeouts, so waiting for those would fail the test.
  EXPECT_LT(waited, 1500ms);
  EXPECT_FALSE(hanging->done());
}

TEST(PercentEncoding, KeepsOnlyUnreservedCharacters) {
  // Separators such as & and = are encoded, so a value cannot add a second query parameter. An
  // existing percent sign is encoded too: "%41" becomes "%2541" and decodes back to the same text.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"abcXYZ019-._~", "abcXYZ019-._~"},
      {"a b", "a%20b"},
      {"x&device_key=evil", "x%26device_key%3Devil"},
      {"1-control", "1-control"},
      {"path/../seg?#", "path%2F..%2Fseg%3F%23"},
      {"é", "%C3%A9"},
      {"%41", "%2541"},
      {"+", "%2B"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(PercentEncode(in), out) << in;
  // The length is given because the text starts with a zero byte, where a plain C string would
  // end. The bytes 7F and FF check the control character and the top of the byte range.
  EXPECT_EQ(PercentEncode(std::string("\0\x7f\xff", 3)), "%00%7F%FF");
}

}  // namespace
}  // namespace engine::net
