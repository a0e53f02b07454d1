/*
 * Sets up a world in which the game's services run against a controllable clock, a temporary save
 * folder and recording attribution SDKs. The constructor and Relaunch both go through Prepare; a
 * test then calls Build to create the service root, and the accessors reach the managers through
 * it.
 */
#include "service_fixture.h"

#include "engine/platform/calendar_clock.h"
#include "engine/platform/device.h"
#include "game/services/ab_testing_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/kx_data_manager.h"
#include "game/services/kx_manager.h"
#include "game/services/mmp_manager.h"
#include "game/services/request_manager.h"
#include "game/services/service_root.h"
#include "game/services/service_settings.h"

namespace Korvath::ServiceKit::testing {

ServiceFixture::ServiceFixture() {
  config.MmpAdjustAppToken = "test-app-token";
  _harness = std::make_unique<engine::testing::Harness>();
  Prepare();
}

// The log capture is attached to the world's log, so it has to go before the harness that owns the
// world.
ServiceFixture::~ServiceFixture() {
  _logs.reset();
  _harness.reset();
}

void ServiceFixture::Prepare() {
  engine::World& w = _harness->world();
  _logs = std::make_unique<engine::testing::LogCapture>(w.log());
  // Reads nowMillis on each call, so a test can move time by changing that field.
  w.Get<engine::platform::CalendarClock>().SetSource([this] { return nowMillis; });
  PrepareServicePlatform(w, saveDir.path());
  auto& sdks = w.Get<sdk::AttributionSdks>();
  // Both recorders write to the shared attribution log and are in place before Build creates the
  // services.
  sdks.adjust = std::make_unique<RecordingAdjust>(attribution);
  sdks.tenjin = std::make_unique<RecordingTenjin>(attribution);
  auto& settings = w.Get<ServiceSettings>();
  settings.secrets.tenjinApiKey = "TESTKEY";
}

KXManager& ServiceFixture::Build() {
  // Copied at this moment, so a test must set developmentBuild before calling Build.
  world().Get<ServiceSettings>().developmentBuild = developmentBuild;
  return BuildServiceRoot(world(), config, addManagers);
}

// Imitates closing and restarting the game: the old world quits before it is destroyed, and a new
// one is prepared on the same save folder. The attribution log is cleared to show only the new
// run. Build must be called again, and references to the old managers are no longer valid.
void ServiceFixture::Relaunch() {
  world().Quit();
  _logs.reset();
  _harness.reset();
  attribution = AttributionLog{};
  _harness = std::make_unique<engine::testing::Harness>();
  Prepare();
}

KXManager& ServiceFixture::root() {
  KXManager* r = KXManager::instance(world());
  if (!r) throw std::runtime_error("no service root");
  return *r;
}
// These accessors go through root() on each call, so they follow a relaunch and throw while the
// world has no service root.
KXDataManager& ServiceFixture::data() { return *root().dataManager(); }
MmpManager& ServiceFixture::mmp() { return *root().mmpManager(); }
AnalyticsManager& ServiceFixture::analytics() { return *root().analyticsManager(); }
RequestManager& ServiceFixture::requests() { return *root().requestManager(); }
ABTestingManager& ServiceFixture::ab() { return *root().abTestingManager(); }

}  // namespace Korvath::ServiceKit::testing
