#pragma once
/// Game time of one World: the global time scale, scaled and unscaled frame deltas and
/// the fixed physics step taken from a scaled-time accumulator. Nothing here reads the
/// wall clock; the caller of World::Frame supplies the unscaled delta.

#include <cstdint>

namespace engine {

class Time {
 public:
  /// Length of one physics step in scaled seconds; it never changes.
  static constexpr float kFixedDeltaTime = 0.02f;
  /// Longest unscaled frame delta taken into account (a longer frame is cut to this).
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  float timeScale() const { return _timeScale; }
  /// Sets the global time scale; throws ArgumentOutOfRange for negative or non-finite values.
  void SetTimeScale(float scale);

  /// Scaled delta of this frame; inside a fixed step it is the fixed step length.
  float deltaTime() const { return _inFixedStep ? kFixedDeltaTime : _deltaTime; }
  float unscaledDeltaTime() const { return _unscaledDeltaTime; }
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  /// Scaled seconds since the World started (at the start of this frame).
  double time() const { return _time; }
  /// Unscaled ("real") seconds since the World started, as fed to World::Frame.
  double unscaledTime() const { return _unscaledTime; }
  /// Scaled time of the latest fixed step.
  double fixedTime() const { return _fixedTime; }
  /// Number of frames begun so far (0 before the first World::Frame).
  std::uint64_t frameCount() const { return _frameCount; }
  std::uint64_t fixedStepCount() const { return _fixedStepCount; }
  bool inFixedStep() const { return _inFixedStep; }

  /// Starts a frame with `unscaledDelta` seconds (negative counts as 0, longer than
  /// kMaximumDeltaTime is cut) and returns how many fixed steps are due in it.
  int BeginFrame(float unscaledDelta);
  void BeginFixedStep();
  void EndFixedStep() { _inFixedStep = false; }

 private:
  float _timeScale = 1.0f;
  float _deltaTime = 0.0f;
  float _unscaledDeltaTime = 0.0f;
  double _time = 0.0;
  double _unscaledTime = 0.0;
  double _fixedTime = 0.0;
  double _accumulator = 0.0;
  std::uint64_t _frameCount = 0;
  std::uint64_t _fixedStepCount = 0;
  bool _inFixedStep = false;
};

}  // namespace engine
