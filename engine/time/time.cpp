/*
 * Turns the frame deltas fed to BeginFrame into several clocks and a number of fixed steps owed.
 * BeginFrame only counts those steps; the fixed clock moves when the caller runs BeginFixedStep
 * for each, closed by EndFixedStep. Pause holds act through timeScale(), so a paused frame still
 * advances the unscaled clocks but adds nothing to the accumulator.
 */
#include "engine/time/time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/error.h"

namespace engine {

namespace {
// Tolerance for the accumulator so that a frame delta of exactly one step takes exactly one step.
constexpr double kStepTolerance = 1e-7;
}  // namespace

void Time::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0.0f) {
    throw ArgumentOutOfRange("timeScale", "must be finite and >= 0, got " + std::to_string(scale));
  }
  _wantedTimeScale = scale;
}

void Time::AddPauseHold(const void* key) {
  if (!key) throw ArgumentOutOfRange("pause hold key", "must not be null");
  if (!HasPauseHold(key)) _pauseHolds.push_back(key);
}

void Time::RemovePauseHold(const void* key) { std::erase(_pauseHolds, key); }

bool Time::HasPauseHold(const void* key) const {
  return std::find(_pauseHolds.begin(), _pauseHolds.end(), key) != _pauseHolds.end();
}

float Time::fixedAlpha() const {
  const double alpha = _accumulator / kFixedDeltaTime;
  return static_cast<float>(std::clamp(alpha, 0.0, 1.0));
}

int Time::BeginFrame(float unscaledDelta) {
  if (!(unscaledDelta > 0.0f)) unscaledDelta = 0.0f;  // also catches NaN
  // Must come before the cut to see the full delta. An infinite delta is skipped because the sum
  // could never become finite again.
  if (std::isfinite(unscaledDelta)) _realtimeSinceStartup += unscaledDelta;
  if (unscaledDelta > kMaximumDeltaTime) unscaledDelta = kMaximumDeltaTime;
  ++_frameCount;
  _unscaledDeltaTime = unscaledDelta;
  _deltaTime = unscaledDelta * timeScale();
  _unscaledTime += unscaledDelta;
  _time += _deltaTime;
  _accumulator += _deltaTime;
  int steps = 0;
  // With an empty accumulator, a scaled delta of 0.05 gives two steps and leaves about 0.01, so
  // fixedAlpha() is about 0.5.
  while (_accumulator + kStepTolerance >= kFixedDeltaTime) {
    _accumulator -= kFixedDeltaTime;
    ++steps;
  }
  // The tolerance can grant a step slightly early, which leaves a tiny negative remainder.
  if (_accumulator < 0.0) _accumulator = 0.0;
  return steps;
}

void Time::BeginFixedStep() {
  _inFixedStep = true;
  _fixedTime += kFixedDeltaTime;
  ++_fixedStepCount;
}

}  // namespace engine
