/*
 * Checks that the SDKs held by ServiceSdks are pumped by the world's frames and that
 * InstallDesktopSdks fills every slot. A haptics double records the seconds it receives, which
 * shows how often and with what time step pumping happens. The last test installs the desktop set
 * and looks at the journal file it opens.
 */
#include "game/services/sdk/service_sdks.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/testing/temp_dir.h"
#include "game/services/sdk/attribution_sdk.h"
#include "game/services/sdk/desktop_sdks.h"
#include "game/services/sdk/house_ad_network.h"

namespace Korvath::ServiceKit::sdk {
namespace {

class CountingHaptics final : public HapticsSdk {
 public:
  void Play(HapticPreset) override {}
  void Pump(float seconds) override { pumped.push_back(seconds); }
  std::vector<float> pumped;
};

TEST(ServiceSdks, PumpsEveryInstalledSdkOnceAFrameWithUnscaledTime) {
  // A frame of 0.25 s is exact in binary, so the recorded floats can be compared with ==.
  engine::testing::Harness harness(1, 0.25f);
  ServiceSdks& sdks = harness.world().Get<ServiceSdks>();
  auto haptics = std::make_unique<CountingHaptics>();
  // The reference stays valid after the move below, because only ownership of the object changes.
  CountingHaptics& counted = *haptics;
  sdks.haptics = std::move(haptics);
  // Scaled time would now be zero, so the 0.25 values below can only come from unscaled time.
  harness.world().time().SetTimeScale(0.0f);
  harness.StepFrames(3);
  EXPECT_EQ(counted.pumped, (std::vector<float>{0.25f, 0.25f, 0.25f}));
}

TEST(ServiceSdks, AFailingCallbackIsReportedAndTheOthersStillRun) {
  engine::testing::Harness harness;
  ServiceSdks& sdks = harness.world().Get<ServiceSdks>();
  auto haptics = std::make_unique<CountingHaptics>();
  CountingHaptics& counted = *haptics;
  sdks.haptics = std::move(haptics);
  // Added before the counter, so the counter runs only if the exception is contained. Two errors
  // in two frames also show that a failing pump stays registered.
  sdks.AddPump([](float) { throw std::runtime_error("listener broke"); });
  int after = 0;
  sdks.AddPump([&](float) { ++after; });
  harness.StepFrames(2);
  EXPECT_EQ(harness.world().errors().count(), 2u);
  EXPECT_EQ(counted.pumped.size(), 2u);
  EXPECT_EQ(after, 2);
}

TEST(DesktopSdks, InstallsEveryStandInAndOpensTheJournal) {
  engine::testing::TempDir dir;
  engine::testing::Harness harness;
  DesktopSdkOptions options;
  options.autoCloseCards = true;
  options.saveDirectory = dir.path();
  InstallDesktopSdks(harness.world(), std::move(options));
  ServiceSdks& sdks = harness.world().Get<ServiceSdks>();
  // An ASSERT, because the static_cast below relies on the type being right.
  ASSERT_NE(dynamic_cast<HouseAdNetwork*>(sdks.ads.get()), nullptr);
  EXPECT_TRUE(static_cast<HouseAdNetwork&>(*sdks.ads).autoClose());
  EXPECT_NE(sdks.social, nullptr);
  EXPECT_NE(sdks.rating, nullptr);
  EXPECT_NE(sdks.push, nullptr);
  EXPECT_NE(sdks.haptics, nullptr);
  EXPECT_NE(harness.world().Get<AttributionSdks>().adjust, nullptr);
  EXPECT_NE(harness.world().Get<AttributionSdks>().tenjin, nullptr);
  sdks.ads->InitializeSdk();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "events.jsonl"));
  // Exactly one line: installing writes nothing, and InitializeSdk writes its own entry.
  EXPECT_EQ(harness.world().Get<SdkJournal>().lineCount(), 1u);
}

}  // namespace
}  // namespace Korvath::ServiceKit::sdk
