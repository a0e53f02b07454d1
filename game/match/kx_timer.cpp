#include "game/match/kx_timer.h"

#include <algorithm>

namespace Korvath {

namespace {

/// Upper clamp of the time left after a step.
constexpr float kLongest = 2147483648.0f;

}  // namespace

void KxTimer::SetDurationLeft(float value) {
  _durationLeft = value;
  TimerUpdated.Raise(value, _duration);
}

void KxTimer::SetTimer(float newDuration) {
  _duration = newDuration;
  SetDurationLeft(newDuration);
}

void KxTimer::StartTimer(float atSpecificDuration) {
  _duration = atSpecificDuration;
  SetDurationLeft(atSpecificDuration);
  StartTimer();
}

void KxTimer::StartTimer() {
  if (_routine) return;
  // The first step runs inside StartRoutine; a count-down that ends there still leaves a handle
  // (the expired state), as one that ends on a later frame does.
  _routine = StartRoutine(CountDown());
}

void KxTimer::PauseTimer() {
  if (!_routine) return;
  StopRoutine(*_routine);
  _routine.reset();
}

void KxTimer::EndTimer() { SetDurationLeft(0.0f); }

engine::Routine KxTimer::CountDown() {
  while (_durationLeft > 0.0f) {
    SetDurationLeft(std::clamp(_durationLeft - world().time().deltaTime(), 0.0f, kLongest));
    co_await engine::NextFrame{};
  }
}

}  // namespace Korvath
