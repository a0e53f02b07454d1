/*
 * Checks that the haptic presets are well formed and that GamepadHaptics plays them as timed
 * pulses on a RumbleDevice. The fixture swaps the device for one that stamps each pulse with a
 * clock the test moves by hand, so start times can be compared without waiting. The last test uses
 * the SDL device and is skipped where a gamepad is connected.
 */
#include "game/services/sdk/haptics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/error.h"
#include "game/services/sdk/sdl_gamepad_rumble.h"

namespace Korvath::ServiceKit::sdk {
namespace {

struct Pulse {
  std::uint16_t low, high;
  std::uint32_t ms;
  float at;
  bool operator==(const Pulse&) const = default;
};

class RecordingRumble final : public RumbleDevice {
 public:
  RecordingRumble(std::vector<Pulse>& out, const float& clock) : _out(out), _clock(clock) {}
  bool Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t ms) override {
    _out.push_back({low, high, ms, _clock});
    return true;
  }

 private:
  std::vector<Pulse>& _out;
  // Held by reference, so a pulse gets the time the fixture has reached when Rumble is called.
  const float& _clock;
};

TEST(HapticPresets, NineDistinctPatternsNumberedZeroToEight) {
  std::vector<std::vector<std::uint32_t>> seen;
  for (int p = 0; p < kHapticPresetCount; ++p) {
    const auto pattern = RumblePattern(static_cast<HapticPreset>(p));
    ASSERT_FALSE(pattern.empty()) << p;
    EXPECT_LE(pattern.size(), 3u) << p;
    EXPECT_EQ(pattern.back().pauseMilliseconds, 0) << p;
    std::vector<std::uint32_t> shape;
    for (const RumblePulse& pulse : pattern) {
      EXPECT_GT(pulse.milliseconds, 0) << p;
      EXPECT_GT(pulse.low + pulse.high, 0) << p;
      // Packs a pulse into one number for comparison: low 0x8000, high 0x4000 and 60 ms give
      // 0x80007C00. Pauses are left out, so presets that differ only in their pauses count as
      // repeats.
      shape.push_back((std::uint32_t{pulse.low} << 16) ^ pulse.high ^ (std::uint32_t{pulse.milliseconds} << 8));
    }
    for (const auto& other : seen) EXPECT_NE(shape, other) << "preset " << p << " repeats another";
    seen.push_back(shape);
  }
  EXPECT_THROW(RumblePattern(static_cast<HapticPreset>(9)), engine::ArgumentOutOfRange);
  EXPECT_THROW(RumblePattern(static_cast<HapticPreset>(-1)), engine::ArgumentOutOfRange);
}

class GamepadHapticsTest : public ::testing::Test {
 protected:
  // Adding 0.5 before the cast rounds to whole 1 ms steps, so 0.05 s gives 50 even if the product
  // falls slightly short. The clock moves before Pump, so a pulse sent inside Pump carries the end
  // time of that step.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 1000.0f + 0.5f); ++i) {
      clock += 0.001f;
      haptics.Pump(0.001f);
    }
  }
  std::vector<Pulse> pulses;
  float clock = 0.0f;
  // Must stay declared after pulses and clock, because the device it owns refers to both.
  GamepadHaptics haptics{std::make_unique<RecordingRumble>(pulses, clock)};
};

TEST_F(GamepadHapticsTest, PlaysAPatternPulseByPulseOnItsTimings) {
  haptics.Play(HapticPreset::Failure);
  Run(0.5f);
  ASSERT_EQ(pulses.size(), 3u);
  // The stamp of 0.0 shows that Play sends the first pulse itself, before any Pump.
  EXPECT_EQ(pulses[0], (Pulse{0x8000, 0x4000, 60, 0.0f}));
  // The tolerance allows for one 1 ms step plus the rounding that builds up in the summed clock.
  EXPECT_NEAR(pulses[1].at, 0.110f, 0.0015f);
  EXPECT_NEAR(pulses[2].at, 0.220f, 0.0015f);
  EXPECT_EQ(pulses[2].ms, 100u);
  EXPECT_FALSE(haptics.playing());
}

TEST_F(GamepadHapticsTest, ANewPresetReplacesTheRunningOne) {
  haptics.Play(HapticPreset::Warning);
  Run(0.05f);
  haptics.Play(HapticPreset::LightImpact);
  Run(0.5f);
  // One pulse from Warning's Play and one from LightImpact; a leftover Warning pulse would raise
  // the count.
  ASSERT_EQ(pulses.size(), 2u);
  EXPECT_EQ(pulses[1].ms, 25u);
}

TEST(SdlGamepadRumble, WithoutAGamepadNothingRumbles) {
  SdlGamepadRumble rumble;
  if (rumble.hasController()) GTEST_SKIP() << "a gamepad is connected to this machine";
  EXPECT_FALSE(rumble.Rumble(0xFFFF, 0xFFFF, 100));
  GamepadHaptics haptics(std::make_unique<SdlGamepadRumble>());
  haptics.Play(HapticPreset::HeavyImpact);  // must simply do nothing
  haptics.Pump(1.0f);
  EXPECT_FALSE(haptics.playing());
}

}  // namespace
}  // namespace Korvath::ServiceKit::sdk
