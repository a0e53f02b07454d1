#pragma once
/// Haptics: nine preset patterns numbered 0 to 8. The desktop plays them as gamepad rumble
/// (when a gamepad with motors is connected; otherwise nothing happens).

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace Korvath::ServiceKit::sdk {

enum class HapticPreset : int {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
};
inline constexpr int kHapticPresetCount = 9;

class HapticsSdk {
 public:
  virtual ~HapticsSdk() = default;
  virtual void Play(HapticPreset preset) = 0;
  /// Advances patterns by unscaled seconds (called once per frame).
  virtual void Pump(float /*unscaledSeconds*/) {}
};

/// One pulse of a rumble pattern: motor strengths (low- and high-frequency, 0..65535), how long
/// it lasts and the pause before the next pulse.
struct RumblePulse {
  std::uint16_t low;
  std::uint16_t high;
  std::uint16_t milliseconds;
  std::uint16_t pauseMilliseconds;
};

/// The pulses of `preset` (one to three).
std::span<const RumblePulse> RumblePattern(HapticPreset preset);

/// Something that rumbles (a gamepad). Tests record; the desktop uses SDL.
class RumbleDevice {
 public:
  virtual ~RumbleDevice() = default;
  /// Starts one pulse; false when no device can rumble now.
  virtual bool Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds) = 0;
};

/// Plays patterns pulse by pulse on a rumble device; a new preset replaces the running one.
class GamepadHaptics final : public HapticsSdk {
 public:
  explicit GamepadHaptics(std::unique_ptr<RumbleDevice> device) : _device(std::move(device)) {}
  void Play(HapticPreset preset) override;
  void Pump(float unscaledSeconds) override;
  bool playing() const { return !_pattern.empty(); }

 private:
  void StartPulse();

  std::unique_ptr<RumbleDevice> _device;
  std::span<const RumblePulse> _pattern;
  float _untilNext = 0.0f;
};

}  // namespace Korvath::ServiceKit::sdk
