#pragma once
/// `KxTimer`: a count-down clock in scaled game time, publishing every write of the time left
/// through `TimerUpdated`. `MatchTimer` is the match's clock.
///
/// States: idle (no routine), counting (routine running), expired (routine ended at 0, handle
/// kept). StartTimer() moves idle to counting and does nothing otherwise; PauseTimer() moves
/// counting or expired back to idle, keeping the time left; SetTimer and EndTimer change the
/// time left in any state.

#include <optional>

#include "engine/events/event.h"
#include "engine/routines/scheduler.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {

class KxTimer : public KXBehaviour {
 public:
  /// Raised on every write of DurationLeft with (time left, full duration), in seconds.
  engine::Event<float, float> TimerUpdated{"TimerUpdated"};

  float DurationLeft() const { return _durationLeft; }
  /// Writes the time left, then raises TimerUpdated(value, duration).
  void SetDurationLeft(float value);
  /// Full length of the current count-down, seconds.
  float duration() const { return _duration; }

  /// duration = time left = `newDuration` (one event); a running clock keeps running.
  void SetTimer(float newDuration);
  /// duration = time left = `atSpecificDuration` (one event), then StartTimer().
  void StartTimer(float atSpecificDuration);
  /// Starts the count-down unless a routine handle is held. The first step runs inside this
  /// call (subtracting this frame's scaled delta, one event); later steps run once per frame.
  void StartTimer();
  /// Stops the count-down and drops the handle; the time left stays. Nothing without a handle.
  void PauseTimer();
  /// Time left = 0 (one event); a running count-down ends by itself on its next step.
  void EndTimer();

  /// A routine handle is held (counting or expired).
  bool HasRoutine() const { return _routine.has_value(); }

 private:
  engine::Routine CountDown();

  float _duration = 0.0f;
  float _durationLeft = 0.0f;
  std::optional<engine::RoutineHandle> _routine;
};

class MatchTimer : public KxTimer {};

}  // namespace Korvath
