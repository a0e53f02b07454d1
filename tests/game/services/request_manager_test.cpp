/*
 * Tests how service addresses are built and how requests are sent, answered and given up at quit.
 * Local HTTP servers give real answers, and Record() notes each reply in the order it is handed
 * over. A send only enters the request; its callback runs in a later frame, one request per frame
 * in entry order, whether it succeeded or failed. Tests therefore let the transfers finish first
 * and then step as many frames as there are requests. Only FinishOnQuit() hands answers over
 * without a frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/http_client.h"
#include "engine/platform/advertising_id.h"
#include "engine/platform/device.h"
#include "engine/testing/net/local_http_server.h"
#include "game/services/ab_testing_manager.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/request_manager.h"
#include "game/services/service_settings.h"
#include "service_fixture.h"

namespace Korvath::ServiceKit::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class Requests : public ServiceFixture {
 protected:
  ServiceSettings& settings() { return world().Get<ServiceSettings>(); }
  // The stored address ends in "/v" because the request manager appends the version number and the
  // path, so "first" is asked for as "/v6/first".
  void Online(const std::string& origin) { settings().urlProd = origin + "/v"; }
  /// Lets the transfers finish (blocking, as at quit) without running a frame.
  void LetTransfersFinish() { world().Get<engine::net::HttpClient>().FinishInFlight(3000ms); }

  std::vector<std::string> replies;
  // Writes an absent reply as none and a present one in quotes, so an empty answer (name:"") can
  // be told from a failure (name:none). The callback captures the fixture and must not outlive it.
  RequestManager::Action Record(std::string name) {
    return [this, name](const std::optional<std::string>& reply) {
      replies.push_back(name + ":" + (reply ? "\"" + *reply + "\"" : "none"));
    };
  }
};

TEST_F(Requests, AddressesCarryTheCommonParametersInOrderEveryValueEncoded) {
  config.gameKxId = "my game&admin=1";
  config.ABSamples = {"B"};
  Build();
  settings().urlProd = "https://service.example/api/v";
  world().Get<engine::platform::Device>().SetDeviceKey("dev-1");
  // Fixing the draw at 0.9 makes the test group predictable: with the single sample "B" it comes
  // out as 1-B in both addresses.
  ab().drawSource = [] { return 0.9; };
  EXPECT_EQ(requests().GetUrlEmpty("analytics/session"), "https://service.example/api/v6/analytics/session");
  // The first parameter also follows an "&", giving "?&", and the advertising id is present even
  // while it is empty. The "&" and "=" inside the game key are encoded, so the key stays one value
  // and adds no admin parameter.
  EXPECT_EQ(requests().GetUrl("ads/request"),
            "https://service.example/api/v6/ads/request?&game_key=my%20game%26admin%3D1&game_version=0.1.0"
            "&game_ab_testing=1-B&device_platform=2&device_key=dev-1&device_advertising_id=");
  data().SetAdvertisingId("a/b?c");
  // Extra parameters come after the common ones in the order given, and their values are encoded
  // too: "k&x=y" becomes k%26x%3Dy.
  EXPECT_EQ(requests().GetUrl("ads/click", {{"ads_game_key", "k&x=y"}, {"ads_game_id", "7"}}),
            "https://service.example/api/v6/ads/click?&game_key=my%20game%26admin%3D1&game_version=0.1.0"
            "&game_ab_testing=1-B&device_platform=2&device_key=dev-1&device_advertising_id=a%2Fb%3Fc"
            "&ads_game_key=k%26x%3Dy&ads_game_id=7");
}

TEST_F(Requests, TheDevelopmentAddressIsUsedOnlyInDevModeForNonProductionAddresses) {
  Build();
  settings().urlProd = "https://prod/v";
  settings().urlDev = "http://127.0.0.1:9/v";
  // The second argument asks for the production address. When it is false, devMode decides; when
  // it is true, devMode has no effect.
  EXPECT_EQ(requests().GetUrlEmptyStatic("x", false), "https://prod/v6/x");
  settings().devMode = true;
  EXPECT_EQ(requests().GetUrlEmptyStatic("x", false), "http://127.0.0.1:9/v6/x");
  EXPECT_EQ(requests().GetUrlEmptyStatic("x", true), "https://prod/v6/x");
}

TEST_F(Requests, OfflineEveryRequestFailsAtOnceOnePerFrameInEntryOrderAndSaysSoOnce) {
  Build();
  requests().SendGet(requests().GetUrl("ads/request"), Record("a"));
  requests().SendPost(requests().GetUrlEmpty("analytics/session"), "{}", Record("b"));
  // An empty callback is allowed. The request still counts as pending and takes a frame of its
  // own, as the counts of 1 and then 0 below show.
  requests().SendGet(requests().GetUrl("ads/display"), {});
  EXPECT_TRUE(replies.empty());  // never inside the call
  harness().StepFrames(1);
  EXPECT_THAT(replies, ElementsAre("a:none"));
  harness().StepFrames(1);
  EXPECT_THAT(replies, ElementsAre("a:none", "b:none"));
  EXPECT_EQ(requests().pendingCount(), 1u);
  harness().StepFrames(1);
  EXPECT_EQ(requests().pendingCount(), 0u);
  // Three requests failed, but the log mentions being offline only once.
  EXPECT_EQ(logs().Count("offline"), 1);
}

TEST_F(Requests, AnswersFinishedTogetherAreHandedOverOnConsecutiveFramesEarliestEnteredFirst) {
  engine::testing::LocalHttpServer server([](const engine::testing::HttpExchange& e) {
    // The first request answers last.
    return engine::testing::HttpReply{200, e.path, "text/plain", e.path == "/v6/first" ? 60ms : 0ms};
  });
  Online(server.origin());
  Build();
  requests().SendGet(requests().GetUrlEmpty("first"), Record("first"));
  requests().SendGet(requests().GetUrlEmpty("second"), Record("second"));
  // Waiting here makes both answers ready before the first frame, so entry order alone decides who
  // is served first, not the 60 ms delay of the first reply.
  LetTransfersFinish();
  harness().StepFrames(1);
  EXPECT_THAT(replies, ElementsAre("first:\"/v6/first\""));
  harness().StepFrames(1);
  EXPECT_THAT(replies, ElementsAre("first:\"/v6/first\"", "second:\"/v6/second\""));
}

TEST_F(Requests, AnEmptyAnswerIsTextAndAFailureIsNone) {
  engine::testing::LocalHttpServer server([](const engine::testing::HttpExchange& e) {
    return engine::testing::HttpReply{e.path == "/v6/empty" ? 200 : 500, ""};
  });
  Online(server.origin());
  Build();
  requests().SendGet(requests().GetUrlEmpty("empty"), Record("empty"));
  requests().SendGet(requests().GetUrlEmpty("broken"), Record("broken"));
  LetTransfersFinish();
  // Two answers at one per frame need two frames.
  harness().StepFrames(2);
  EXPECT_THAT(replies, ElementsAre("empty:\"\"", "broken:none"));
}

struct LogCase {
  const char* name;
  KXLogCategories categories;
  bool lines;
};

class RequestLogs : public Requests, public ::testing::WithParamInterface<LogCase> {};

TEST_P(RequestLogs, PrintOnlyWhenTheCategoriesAreExactlyRequests) {
  engine::testing::LocalHttpServer server([](const engine::testing::HttpExchange&) {
    return engine::testing::HttpReply{404, ""};
  });
  Online(server.origin());
  config.activeLogs = GetParam().categories;
  Build();
  const std::string get = requests().GetUrlEmpty("ads/request");
  const std::string post = requests().GetUrlEmpty("analytics/session");
  requests().SendGet(get, {});
  requests().SendPost(post, R"({"k":1})", {});
  LetTransfersFinish();
  harness().StepFrames(2);
  // The first two lines report the sends, and the POST line also shows the body. The last two
  // report the failures, with the HTTP status as the reason.
  const std::vector<std::string> expected = {
      "[ServiceKit - Request][GET] " + get,
      "[ServiceKit - Request][POST] " + post + R"( = {"k":1})",
      "[ServiceKit - Request][GET][ERROR] " + get + " HTTP 404",
      "[ServiceKit - Request][POST][ERROR] " + post + " HTTP 404",
  };
  for (const std::string& line : expected) EXPECT_EQ(logs().Count(line), GetParam().lines ? 1 : 0) << line;
}

// The categories are compared as a whole, not tested bit by bit: SKRequests combined with
// ApplovinMax prints nothing, although the request bit is set.
INSTANTIATE_TEST_SUITE_P(Categories, RequestLogs,
                         ::testing::Values(LogCase{"Requests", KXLogCategories::SKRequests, true},
                                           LogCase{"None", KXLogCategories::None, false},
                                           LogCase{"RequestsAndAds",
                                                   KXLogCategories::SKRequests | KXLogCategories::ApplovinMax, false},
                                           LogCase{"ResourceLoad", KXLogCategories::SKResourceLoad, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Requests, AnAddressThatIsNotHttpIsRefusedAndLogged) {
  settings().urlProd = "https://prod/v";
  Build();
  requests().SendGet("file:///etc/passwd", Record("file"));
  EXPECT_TRUE(logs().Contains("refused file:///etc/passwd", engine::LogLevel::Warn));
  // A refused request is still answered: its callback gets none in the next frame, so callers
  // handle it like any other failure.
  harness().StepFrames(1);
  EXPECT_THAT(replies, ElementsAre("file:none"));
}

struct AdIdCase {
  const char* name;
  engine::platform::AdvertisingIdAnswer answer;
  const char* stored;
};

class AdvertisingIds : public Requests, public ::testing::WithParamInterface<AdIdCase> {};

TEST_P(AdvertisingIds, TheFirstFrameAsksThePlatformAndStoresWhatMayBeSent) {
  auto& platform = world().Get<engine::platform::AdvertisingId>();
  platform.Install(std::make_unique<engine::platform::QueuedAdvertisingId>(GetParam().answer));
  Build();
  // An id is already stored before the first frame asks the platform, so each case shows whether
  // the answer replaces, keeps or clears it.
  data().SetAdvertisingId("earlier-id");
  harness().StepFrames(3);
  EXPECT_EQ(Row("ADVERTISING_ID1"), (KvRow{"string", GetParam().stored}));
  EXPECT_EQ(requests().GetDeviceAdvertisingId(), GetParam().stored);
}

// The tracking flag is weighed before the id. With tracking off, the stored id is cleared even if
// the platform supplied "ad-42". With tracking on, an empty id counts as no answer yet and
// "earlier-id" stays.
INSTANTIATE_TEST_SUITE_P(Answers, AdvertisingIds,
                         ::testing::Values(AdIdCase{"NewId", {"ad-42", true, ""}, "ad-42"},
                                           AdIdCase{"NoIdKeepsTheStoredOne", {"", true, "not yet"}, "earlier-id"},
                                           AdIdCase{"TrackingOffClearsIt", {"ad-42", false, ""}, ""},
                                           AdIdCase{
                                               "DesktopAnswer", {"", false, "no advertising id on this platform"}, ""}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Requests, AtQuitFinishedAnswersAreHandedOverAndHangingOnesAbandonedAfterTheGrace) {
  engine::testing::LocalHttpServer slow([](const engine::testing::HttpExchange&) {
    return engine::testing::HttpReply{200, "ok", "text/plain", 100ms};
  });
  Online(slow.origin());
  Build();
  settings().quitGraceSeconds = 0.5f;
  requests().SendPost(requests().GetUrlEmpty("analytics/session"), "{}", Record("slow"));
  // The call blocks for up to the grace time and runs the callback itself, with no frame stepped.
  // The reply takes 100 ms, well inside the 0.5 s allowed.
  requests().FinishOnQuit();
  EXPECT_THAT(replies, ElementsAre("slow:\"ok\""));

  engine::testing::SilentTcpServer silent;
  Online(silent.origin());
  settings().quitGraceSeconds = 0.2f;
  requests().SendPost(requests().GetUrlEmpty("analytics/session"), "{}", Record("silent"));
  const auto start = std::chrono::steady_clock::now();
  requests().FinishOnQuit();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  // An abandoned request is dropped without calling its callback, so no "silent:none" is added,
  // and nothing is left pending.
  EXPECT_THAT(replies, ElementsAre("slow:\"ok\""));
  EXPECT_TRUE(logs().Contains("abandoned at quit", engine::LogLevel::Warn));
  EXPECT_EQ(requests().pendingCount(), 0u);
}

}  // namespace
}  // namespace Korvath::ServiceKit::testing
