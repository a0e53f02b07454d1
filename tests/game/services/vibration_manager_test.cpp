/*
 * Checks which haptic preset each vibration call plays and when a call is dropped. A recorder
 * takes the place of the haptics service and notes preset numbers in order, so a dropped call
 * shows up as a missing entry. Most calls pass a delay of 0 and an empty key to keep the rate
 * limit out of the way.
 */
#include "game/services/vibration_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/button.h"
#include "game/services/kx_data_manager.h"
#include "game/services/sdk/service_sdks.h"
#include "game/services/setting_manager.h"
#include "screens_fixture.h"

namespace Korvath::ServiceKit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RecordingHaptics final : public sdk::HapticsSdk {
 public:
  // Keeps a reference to the fixture's list, which must exist for as long as presets are played.
  explicit RecordingHaptics(std::vector<int>& played) : _played(played) {}
  void Play(sdk::HapticPreset preset) override { _played.push_back(static_cast<int>(preset)); }

 private:
  std::vector<int>& _played;
};

class VibrationManagerTest : public ScreensFixture {
 protected:
  void Start() {
    BuildAll();
    // Installed after the build, so the manager has to look the service up when it plays and not
    // hold on to the earlier one.
    world().Get<sdk::ServiceSdks>().haptics = std::make_unique<RecordingHaptics>(played);
  }
  std::vector<int> played;
};

TEST_F(VibrationManagerTest, EachOperationPlaysItsPresetNumber) {
  Start();
  VibrationManager& v = vibration();
  v.Selection(0.0f, "");
  v.Success(0.0f, "");
  v.Warning(0.0f, "");
  v.Failure(0.0f, "");
  v.LightImpact(0.0f, "");
  v.MediumImpact(0.0f, "");
  v.HeavyImpact(0.0f, "");
  v.RigidImpact(0.0f, "");
  v.SoftImpact(0.0f, "");
  EXPECT_THAT(played, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8));
}

TEST_F(VibrationManagerTest, SmartImpactPicksByStrictThresholds) {
  Start();
  // The values sit on both sides of each limit: 0.33 still gives preset 4 and 0.34 gives 5; 0.66
  // still gives 5 and 0.67 gives 6.
  const std::pair<float, int> cases[] = {{0.0f, 4},  {0.33f, 4}, {0.34f, 5}, {0.5f, 5},
                                         {0.66f, 5}, {0.67f, 6}, {1.0f, 6}};
  for (const auto& [impact, preset] : cases) {
    played.clear();
    vibration().SmartImpact(impact, 0.0f, "");
    EXPECT_THAT(played, ElementsAre(preset)) << impact;
  }
}

TEST_F(VibrationManagerTest, RateLimitedPerOperationAndKeyInScaledTime) {
  Start();
  vibration().LightImpact(0.5f, "ball");
  vibration().LightImpact(0.5f, "ball");
  vibration().LightImpact(0.5f, "goal");
  vibration().MediumImpact(0.5f, "ball");
  // Only the repeated call is dropped, because another key or another operation has a limit of its
  // own.
  EXPECT_THAT(played, ElementsAre(4, 4, 5));
  EXPECT_DOUBLE_EQ(*vibration().NextAllowed("LightImpact-ball"), 0.5);
  EXPECT_TRUE(vibration().NextAllowed("MediumImpact-ball").has_value());
  EXPECT_FALSE(vibration().NextAllowed("LightImpact-").has_value());
  world().time().SetTimeScale(0.5f);
  harness().StepSeconds(0.9f);  // 0.45 scaled seconds
  vibration().LightImpact(0.5f, "ball");
  EXPECT_EQ(played.size(), 3u);
  // Adds 0.1 scaled seconds to the earlier 0.45, which makes 0.55 and passes the 0.5 limit.
  harness().StepSeconds(0.2f);
  vibration().LightImpact(0.5f, "ball");
  EXPECT_EQ(played.size(), 4u);
}

TEST_F(VibrationManagerTest, NothingWhenSwitchedOffOrNotConfigured) {
  config.Vibration = false;
  Start();
  vibration().HeavyImpact(0.0f, "");
  EXPECT_THAT(played, IsEmpty());
}

TEST_F(VibrationManagerTest, TheSettingsToggleVibratesOnlyWhenItTurnsVibrationOn) {
  Start();
  data().ToggleVibration();  // off
  settings().Show();
  Frame();
  ButtonAt("SettingManager/Content/PanelBts/BVibration").Click();  // on: one light impact
  EXPECT_EQ(Row("VIBRATION1"), (KvRow{"int", "1"}));
  harness().StepSeconds(0.1f);
  ButtonAt("SettingManager/Content/PanelBts/BVibration").Click();  // off: nothing
  EXPECT_EQ(Row("VIBRATION1"), (KvRow{"int", "0"}));
  // One entry in total: neither switching off through the data manager nor the second click played
  // anything.
  EXPECT_THAT(played, ElementsAre(4));
}

}  // namespace
}  // namespace Korvath::ServiceKit::testing
