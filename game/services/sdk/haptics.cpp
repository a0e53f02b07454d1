/*
 * Turns a preset into timed rumble pulses. Play selects a constant pulse table and starts its
 * first pulse; each Pump then counts down and moves to the next pulse, until the remaining span is
 * empty and playback is over.
 */
#include "game/services/sdk/haptics.h"

#include "engine/core/error.h"

namespace Korvath::ServiceKit::sdk {
namespace {

constexpr RumblePulse kSelection[] = {{0x0000, 0x3000, 20, 0}};
// The second pulse is due 40 + 60 = 100 ms after the first starts, and the pattern ends at about
// 160 ms.
constexpr RumblePulse kSuccess[] = {{0x2000, 0x6000, 40, 60}, {0x3000, 0xA000, 60, 0}};
constexpr RumblePulse kWarning[] = {{0x6000, 0x6000, 60, 80}, {0x6000, 0x6000, 60, 0}};
constexpr RumblePulse kFailure[] = {{0x8000, 0x4000, 60, 50}, {0x8000, 0x4000, 60, 50}, {0xA000, 0x6000, 100, 0}};
constexpr RumblePulse kLight[] = {{0x1800, 0x3000, 25, 0}};
constexpr RumblePulse kMedium[] = {{0x4000, 0x6000, 35, 0}};
constexpr RumblePulse kHeavy[] = {{0xA000, 0x8000, 50, 0}};
constexpr RumblePulse kRigid[] = {{0x2000, 0xC000, 20, 0}};
constexpr RumblePulse kSoft[] = {{0x5000, 0x1000, 60, 0}};

// Indexed by the preset's number, so the order must match HapticPreset.
constexpr std::array<std::span<const RumblePulse>, kHapticPresetCount> kPatterns{
    kSelection, kSuccess, kWarning, kFailure, kLight, kMedium, kHeavy, kRigid, kSoft};

}  // namespace

std::span<const RumblePulse> RumblePattern(HapticPreset preset) {
  const int index = static_cast<int>(preset);
  if (index < 0 || index >= kHapticPresetCount) throw engine::ArgumentOutOfRange("preset");
  return kPatterns[static_cast<std::size_t>(index)];
}

void GamepadHaptics::Play(HapticPreset preset) {
  _pattern = RumblePattern(preset);
  StartPulse();
}

void GamepadHaptics::Pump(float unscaledSeconds) {
  if (_pattern.empty()) return;
  _untilNext -= unscaledSeconds;
  // At most one pulse starts per call, and time overshot is not taken off the next.
  if (_untilNext > 0.0f) return;
  _pattern = _pattern.subspan(1);
  if (!_pattern.empty()) StartPulse();
}

void GamepadHaptics::StartPulse() {
  const RumblePulse& pulse = _pattern.front();
  if (_device) _device->Rumble(pulse.low, pulse.high, pulse.milliseconds);
  _untilNext = static_cast<float>(pulse.milliseconds + pulse.pauseMilliseconds) / 1000.0f;
}

}  // namespace Korvath::ServiceKit::sdk
