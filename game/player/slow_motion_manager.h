#pragma once
/// `SlowMotionManager`: lowers the World's time scale for a span of real time and restores it;
/// can be stopped early from anywhere through `Instance(world)`.
///
/// It writes only the scale the game wants (`Time::SetTimeScale`); the engine's pause holds
/// (a full-screen advert, an overlay) still win over it, so slow motion never unfreezes a
/// paused game. The span is measured on the real clock (`realtimeSinceStartup`).

#include <optional>

#include "engine/routines/routine.h"
#include "game/core/kx_behaviour.h"

namespace Korvath {

class SlowMotionManager : public KXBehaviour {
 public:
  /// The World's one live instance, or null.
  static SlowMotionManager* Instance(const engine::World& world);

  /// Stops any slow motion, then from the next frame on sets the wanted time scale to
  /// `intensity` (>= 0) for `slowMotionDuration` seconds of real time, and back to 1 after.
  void SlowMotion(float intensity, float slowMotionDuration);
  /// Once any slow motion has started: wanted time scale = 1 at once and the routine stops
  /// (stopping a finished one is harmless). Before the first slow motion: nothing at all.
  void StopSlowMotion();

  /// A slow motion has been started at least once (the handle is never emptied).
  bool HasRoutine() const { return routine.has_value(); }

 protected:
  /// A second instance destroys its whole object; the first becomes the instance. The base
  /// registration of KXBehaviour is not run and there is no registry entry.
  void Awake() override;

 private:
  engine::Routine Timed(float intensity, float duration, float delay);

  std::optional<engine::RoutineHandle> routine;
};

}  // namespace Korvath
