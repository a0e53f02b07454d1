// The service core's per-frame work (analytics frame figures, request completion, the request
// client's poll) allocates nothing once running, with and without a request in flight.

#include <gtest/gtest.h>

#include "engine/testing/alloc_counter.h"
#include "engine/testing/net/local_http_server.h"
#include "game/services/kx_manager.h"
#include "game/services/request_manager.h"
#include "game/services/service_settings.h"
#include "service_fixture.h"

namespace Korvath::ServiceKit::testing {
namespace {

using ServiceFrames = ServiceFixture;

TEST_F(ServiceFrames, AllocateNothingOnceRunning) {
  Build();
  root().OnGameStarted(1);
  harness().StepFrames(30);  // first frames, load figures, the advertising id answer
  engine::testing::AllocationCounter idle;
  harness().StepFrames(200);
  idle.Stop();
  EXPECT_EQ(idle.count(), 0) << "first allocation of " << idle.firstSize() << " bytes";
}

TEST_F(ServiceFrames, WaitingForAnAnswerAllocatesNothing) {
  engine::testing::SilentTcpServer silent;
  world().Get<ServiceSettings>().urlProd = silent.origin() + "/v";
  Build();
  harness().StepFrames(30);
  requests().SendGet(requests().GetUrl("ads/request"), [](const std::optional<std::string>&) {});
  harness().StepFrames(5);  // the connection is set up and the request sent
  engine::testing::AllocationCounter waiting;
  harness().StepFrames(100);
  waiting.Stop();
  EXPECT_EQ(waiting.count(), 0) << "first allocation of " << waiting.firstSize() << " bytes";
}

}  // namespace
}  // namespace Korvath::ServiceKit::testing
