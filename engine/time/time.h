#pragma once
/// Game time of one World: the global time scale, scaled and unscaled frame deltas and
/// the fixed physics step taken from a scaled-time accumulator. Nothing here reads the
/// wall clock; the caller of World::Frame supplies the unscaled delta.
///
/// The time scale has two parts: the scale the game wants (slow motion, casting mode) and a
/// set of pause holds (a full-screen advert, an overlay). While any hold is present the
/// effective scale is 0; once the last hold is gone it is the wanted scale as it is then, so
/// nobody saves and restores a scale.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Time {
 public:
  /// Length of one physics step in scaled seconds; it never changes.
  static constexpr float kFixedDeltaTime = 0.02f;
  /// Longest unscaled frame delta taken into account (a longer frame is cut to this).
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  /// The effective time scale: 0 while a pause hold is present, else the wanted scale.
  float timeScale() const { return paused() ? 0.0f : _wantedTimeScale; }
  /// The scale the game asked for with SetTimeScale, whether or not a hold pauses it.
  float wantedTimeScale() const { return _wantedTimeScale; }
  /// Sets the wanted time scale (>= 0, finite; else ArgumentOutOfRange). Pause holds still win.
  /// Takes effect from the next frame.
  void SetTimeScale(float scale);

  /// Pauses scaled time until `key` is removed again. `key` is any address the holder owns
  /// (usually `this`); adding a key that is already held changes nothing. Null keys are refused
  /// (ArgumentOutOfRange).
  void AddPauseHold(const void* key);
  /// Releases the hold of `key`; a key that holds nothing is ignored.
  void RemovePauseHold(const void* key);
  bool paused() const { return !_pauseHolds.empty(); }
  std::size_t pauseHoldCount() const { return _pauseHolds.size(); }
  bool HasPauseHold(const void* key) const;

  /// Scaled delta of this frame; inside a fixed step it is the fixed step length.
  float deltaTime() const { return _inFixedStep ? kFixedDeltaTime : _deltaTime; }
  /// Unscaled delta of this frame, cut to kMaximumDeltaTime.
  float unscaledDeltaTime() const { return _unscaledDeltaTime; }
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  /// Scaled seconds since the World started (at the start of this frame).
  double time() const { return _time; }
  /// Sum of the (cut) unscaled frame deltas since the World started.
  double unscaledTime() const { return _unscaledTime; }
  /// Real seconds since the World started: every fed delta in full, never cut. Real-time
  /// waits measure against this clock.
  double realtimeSinceStartup() const { return _realtimeSinceStartup; }
  /// Scaled time of the latest fixed step.
  double fixedTime() const { return _fixedTime; }
  /// How far the scaled clock is between the latest fixed step and the next one, in [0, 1):
  /// leftover accumulator / kFixedDeltaTime. The renderer interpolates body poses with it.
  float fixedAlpha() const;
  /// Number of frames begun so far (0 before the first World::Frame).
  std::uint64_t frameCount() const { return _frameCount; }
  std::uint64_t fixedStepCount() const { return _fixedStepCount; }
  bool inFixedStep() const { return _inFixedStep; }

  /// Starts a frame with `unscaledDelta` seconds (negative or NaN counts as 0, longer than
  /// kMaximumDeltaTime is cut) and returns how many fixed steps are due in it.
  int BeginFrame(float unscaledDelta);
  void BeginFixedStep();
  void EndFixedStep() { _inFixedStep = false; }

 private:
  float _wantedTimeScale = 1.0f;
  float _deltaTime = 0.0f;
  float _unscaledDeltaTime = 0.0f;
  double _time = 0.0;
  double _unscaledTime = 0.0;
  double _realtimeSinceStartup = 0.0;
  double _fixedTime = 0.0;
  double _accumulator = 0.0;
  std::uint64_t _frameCount = 0;
  std::uint64_t _fixedStepCount = 0;
  bool _inFixedStep = false;
  std::vector<const void*> _pauseHolds;
};

}  // namespace engine
